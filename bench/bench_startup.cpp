// Start-up and first run through the real window, offscreen.
//
// BM_StartUp_Form constructs TForm1, shows it and processes events until its
// first paint; BM_StartUp_BareWindow does the same with a maximised QWidget
// holding a QLabel. The Process variants do it as a start does: in a fresh
// child process, from the QApplication to the first paint. Goal: the form
// at most 1.5 x the bare window.
//
// BM_Manuell_First is the first "manuell" at 10^6 steps in a fresh window,
// BM_Manuell_Repeated the same command again in one window. Goal: the first
// at most 1.2 x a repeated one.
#include "HydrogenGroundState.h"
#include "QtBenchMain.h"
#include "WindowSteps.h"
#include "WindowWithModel.h"

#include <window/URadivon.h>
#include <window/UMySpinEdit.h>

#include <vcl/Dialogs.h>

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>

namespace {

int gArgc = 0;
char **gArgv = nullptr;
std::unique_ptr<QApplication> gApp;

void EnsureApplication()
{
    if (!gApp) {
        gApp = std::make_unique<QApplication>(gArgc, gArgv);
        rtl::SetDecimalSeparator(',');
    }
}

void ReportUnexpectedBoxes()
{
    vcl::SetBoxResponder([](const vcl::TBoxRequest &r) {
        std::fprintf(stderr, "unexpected box: %s\n", r.text.toLocal8Bit().constData());
        return vcl::mrNo;
    });
}

QWidget &Shown(QWidget &window) { return window; }
QWidget &Shown(TWindowWithModel &window) { return window.form; }

// Seconds from a new QApplication to the first paint of what make() shows,
// in a child process; negative when the child failed.
template <class Make>
double StartInChild(Make make)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const auto start = std::chrono::steady_clock::now();
        double seconds = -1;
        {
            QApplication app(gArgc, gArgv);
            rtl::SetDecimalSeparator(',');
            ReportUnexpectedBoxes();
            auto window = make();
            ShowUntilPainted(Shown(*window));
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        (void)!write(fds[1], &seconds, sizeof seconds);
        _exit(0);
    }
    close(fds[1]);
    double seconds = -1;
    if (read(fds[0], &seconds, sizeof seconds) != static_cast<ssize_t>(sizeof seconds))
        seconds = -1;
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return seconds;
}

std::unique_ptr<QWidget> BareWindow()
{
    auto window = std::make_unique<QWidget>();
    window->resize(QGuiApplication::primaryScreen()->size());
    new QLabel(QStringLiteral("Numerische Lösung der Schrödingergleichung"), window.get());
    return window;
}

std::unique_ptr<TWindowWithModel> Form()
{
    auto window = std::make_unique<TWindowWithModel>();
    window->form.OnCloseQuery = nullptr;
    return window;
}

void BM_StartUpProcess_BareWindow(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(StartInChild(BareWindow));
}

void BM_StartUpProcess_Form(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(StartInChild(Form));
}

void BM_StartUp_Form(benchmark::State &state)
{
    EnsureApplication();
    ReportUnexpectedBoxes();
    for (auto _ : state) {
        auto window = std::make_unique<TWindowWithModel>();
        ShowUntilPainted(window->form);
        state.PauseTiming();
        window->form.OnCloseQuery = nullptr;
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_StartUp_BareWindow(benchmark::State &state)
{
    EnsureApplication();
    for (auto _ : state) {
        auto window = BareWindow();
        ShowUntilPainted(*window);
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_Manuell_First(benchmark::State &state)
{
    EnsureApplication();
    ReportUnexpectedBoxes();
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TWindowWithModel>();
        TForm1 *form = &window->form;
        ShowUntilPainted(*form);
        FillForManuell(*form);
        QApplication::processEvents();
        state.ResumeTiming();
        form->Button3->click();
        state.PauseTiming();
        form->OnCloseQuery = nullptr;
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_Manuell_Repeated(benchmark::State &state)
{
    EnsureApplication();
    ReportUnexpectedBoxes();
    TWindowWithModel window;
    TForm1 &form = window.form;
    ShowUntilPainted(form);
    FillForManuell(form);
    form.Button3->click();
    for (auto _ : state)
        form.Button3->click();
    form.OnCloseQuery = nullptr;
}

} // namespace

BENCHMARK(BM_StartUpProcess_BareWindow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpProcess_Form)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp_BareWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Manuell_Repeated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Manuell_First)->Unit(benchmark::kMillisecond);

// The process benchmarks fork before any QApplication exists; the others
// make the one application on first use.
int main(int argc, char **argv)
{
    ChooseScreen(argc, argv);
    gArgc = argc;
    gArgv = argv;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gApp.reset();
    return 0;
}
