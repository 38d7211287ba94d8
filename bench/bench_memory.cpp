// Peak resident size (VmHWM) of a process that does one thing, each in a
// child process of its own so that no peak hides another: a bare Qt window,
// the program's window idle after start, and the window after a "manuell"
// at 10^6 steps. For scale: the two sample arrays of that run hold
// 2 x (10^6 + 1) x 16 bytes.
#include "WindowSteps.h"
#include "WindowWithModel.h"

#include <vcl/Dialogs.h>
#include <rtl/SysUtils.h>

#include <QApplication>
#include <QLabel>

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct Resident {
    long peakKb = -1, nowKb = -1;
};

Resident ReadStatus()
{
    Resident r;
    if (FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            std::sscanf(line, "VmHWM: %ld kB", &r.peakKb);
            std::sscanf(line, "VmRSS: %ld kB", &r.nowKb);
        }
        std::fclose(f);
    }
    return r;
}

// Runs work in a fresh child with its own QApplication; the sizes work
// reads while its window still stands.
template <class Work>
Resident InChild(Work work)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        int argc = 1;
        char name[] = "bench_memory";
        char *argv[] = {name, nullptr};
        {
            QApplication app(argc, argv);
            rtl::SetDecimalSeparator(',');
            vcl::SetBoxResponder([](const vcl::TBoxRequest &) { return vcl::mrNo; });
            const Resident r = work();
            (void)!write(fds[1], &r, sizeof r);
        }
        _exit(0);
    }
    close(fds[1]);
    Resident r;
    if (read(fds[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r))
        r = {};
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return r;
}

template <class Work>
void Measure(benchmark::State &state, Work work)
{
    Resident r;
    for (auto _ : state)
        r = InChild(work);
    state.counters["peak_MB"] = static_cast<double>(r.peakKb) / 1024;
    state.counters["rss_MB"] = static_cast<double>(r.nowKb) / 1024; // with the window still up
}

void BM_Memory_QApplicationOnly(benchmark::State &state)
{
    Measure(state, [] { return ReadStatus(); });
}

void BM_Memory_BareWindow(benchmark::State &state)
{
    Measure(state, [] {
        QWidget window;
        new QLabel(QStringLiteral("Numerische Lösung der Schrödingergleichung"), &window);
        ShowUntilPainted(window);
        QApplication::processEvents();
        return ReadStatus();
    });
}

void BM_Memory_FormIdle(benchmark::State &state)
{
    Measure(state, [] {
        TWindowWithModel window;
        TForm1 &form = window.form;
        ShowUntilPainted(form);
        QApplication::processEvents();
        form.OnCloseQuery = nullptr;
        return ReadStatus();
    });
}

void BM_Memory_FormAfterManuell(benchmark::State &state)
{
    Measure(state, [] {
        TWindowWithModel window;
        TForm1 &form = window.form;
        ShowUntilPainted(form);
        FillForManuell(form);
        form.Button3->click();
        QApplication::processEvents();
        form.OnCloseQuery = nullptr;
        return ReadStatus();
    });
}

void BM_Memory_SampleArrays(benchmark::State &state)
{
    for (auto _ : state) {
    }
    state.counters["peak_MB"] = 2.0 * (1000000 + 1) * sizeof(long double) / (1024 * 1024);
}

} // namespace

BENCHMARK(BM_Memory_QApplicationOnly)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_BareWindow)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_FormIdle)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_FormAfterManuell)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_SampleArrays)->Iterations(1);

BENCHMARK_MAIN();
