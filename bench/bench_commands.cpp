// The two commands through the real window, offscreen, each with both
// drawings, beside the bare integrator loop at the same step count. Run
// with --large-screen for a window of 1600 x 1000.
#include "BareLoop.h"
#include "HydrogenGroundState.h"
#include "QtBenchMain.h"

#include <protocol/TrialLogPage.h>
#include <model/Calculation.h>
#include <window/URadivon.h>
#include <plots/UFunction.h>
#include <window/UMySpinEdit.h>

#include <vcl/Dialogs.h>
#include <rtl/SysUtils.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

TForm1 *gForm = nullptr; // the harness owns it

TForm1 &Form()
{
    if (!gForm) {
        rtl::SetDecimalSeparator(',');
        vcl::SetBoxResponder([](const vcl::TBoxRequest &r) {
            std::fprintf(stderr, "unexpected box: %s\n", r.text.toLocal8Bit().constData());
            return vcl::mrNo;
        });
        gForm = KeepWhileAppRuns(std::make_unique<TForm1>(Calculation()));
        gForm->show();
        gForm->Button1->click(); // fills the fields for "manuell"
    }
    return *gForm;
}

void BM_Automatisch(benchmark::State &state)
{
    TForm1 &f = Form();
    for (auto _ : state)
        f.Button1->click();
}

void BM_Manuell(benchmark::State &state)
{
    TForm1 &f = Form();
    f.Steps()->SetValue(static_cast<int>(state.range(0)));
    for (auto _ : state)
        f.Button3->click();
}

// What the trial log adds to each command: recording the run the plots
// hold, with the page never shown (0) or made (1: a row more per run).
void BM_RecordTrial(benchmark::State &state)
{
    TForm1 &f = Form();
    f.Steps()->SetValue(1000000);
    f.Button3->click();
    if (state.range(0) != 0)
        f.TrialLog()->Build();
    for (auto _ : state)
        f.Model().Record(model::TTrialCommand::Manual);
}

void BM_BareLoop(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            BareLoop(HydrogenGroundState(static_cast<int>(state.range(0)))));
}

} // namespace

BENCHMARK(BM_Automatisch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLoop)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Manuell)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordTrial)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
