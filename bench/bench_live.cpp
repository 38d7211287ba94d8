// Turning the energy through the real window, offscreen: from the key
// press in the energy field to the new plot bitmap, 100 changes a round,
// median and p99 per step count, beside one plain "automatisch". At 10^6
// steps also how long the window takes to answer a key while a sweep of
// 100 changes runs (the runs go off its thread; only drawing stays on it).
// Goals: median <= 16 ms at 10^5, <= 50 ms at 10^6; answering <= 16 ms.
#include "QtBenchMain.h"

#include <plots/UFunction.h>
#include <window/UMySpinEdit.h>
#include <window/URadivon.h>

#include <model/Calculation.h>
#include <rtl/SysUtils.h>
#include <vcl/Dialogs.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

TForm1 *gForm = nullptr; // the harness owns it

TForm1 &Form()
{
    if (!gForm) {
        vcl::SetBoxResponder([](const vcl::TBoxRequest &r) {
            std::fprintf(stderr, "unexpected box: %s\n", r.text.toLocal8Bit().constData());
            return vcl::mrNo;
        });
        gForm = KeepWhileAppRuns(std::make_unique<TForm1>(Calculation()));
        gForm->show();
        gForm->PageControl1->SetActivePage(gForm->TabSheet2);
        gForm->Button1->click();
    }
    return *gForm;
}

// "manuell" at steps, so that turning previews it at that count.
void Prepare(TForm1 &f, int steps)
{
    f.LabeledEdit4->SetText(QStringLiteral("-14,0"));
    f.Button1->click();
    f.Steps()->SetValue(steps);
    f.Button3->click();
    f.LabeledEdit4->setFocus();
}

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void Report(benchmark::State &state, const std::vector<double> &ms, const char *prefix)
{
    state.counters[std::string(prefix) + "median_ms"] = Percentile(ms, 0.5);
    state.counters[std::string(prefix) + "p99_ms"] = Percentile(ms, 0.99);
    state.counters[std::string(prefix) + "max_ms"] = *std::max_element(ms.begin(), ms.end());
}

// One Up at a time, each waited for until the plot has drawn its title.
void BM_TurnToBitmap(benchmark::State &state)
{
    TForm1 &f = Form();
    Prepare(f, static_cast<int>(state.range(0)));
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            const Qt::Key key = (i / 50) % 2 == 0 ? Qt::Key_Up : Qt::Key_Down;
            QElapsedTimer t;
            t.start();
            QTest::keyClick(f.LabeledEdit4, key);
            const QString title = QStringLiteral("H:  ") + f.LabeledEdit4->Text() + QStringLiteral(" eV");
            while (f.Probability()->Title() != title)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        }
        f.Button4->setFocus(); // rests: one entry
        QCoreApplication::processEvents();
        f.LabeledEdit4->setFocus();
    }
    Report(state, ms, "");
}

// A sweep of 100 changes, one every 4 ms without waiting for the runs;
// between them, how long a key event takes to be handled.
void BM_AnswerDuringSweep(benchmark::State &state)
{
    TForm1 &f = Form();
    Prepare(f, static_cast<int>(state.range(0)));
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            QTest::keyClick(f.LabeledEdit4, i % 2 == 0 ? Qt::Key_Up : Qt::Key_Down);
            QElapsedTimer t;
            t.start();
            bool answered = false;
            QMetaObject::invokeMethod(
                f.LabeledEdit4, [&] { answered = true; }, Qt::QueuedConnection);
            while (!answered)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            QElapsedTimer gap;
            gap.start();
            while (gap.elapsed() < 4)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        f.Button4->setFocus();
        f.LabeledEdit4->setFocus();
    }
    Report(state, ms, "answer_");
}

void BM_PlainAutomatisch(benchmark::State &state)
{
    TForm1 &f = Form();
    f.LabeledEdit4->SetText(QStringLiteral("-13,6057"));
    for (auto _ : state)
        f.Button1->click();
}

} // namespace

BENCHMARK(BM_PlainAutomatisch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnToBitmap)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnswerDuringSweep)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
