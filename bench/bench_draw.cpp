// Draw of a full-screen plot against the integration that fills it: the
// drawing should cost a small fraction of the run (goal: Draw(1M) at most
// 0.2 of Integrate(1M)). The plots hold the hydrogen ground state with the
// windows the integrator gives.
#include "HydrogenGroundState.h"
#include "QtBenchMain.h"

#include <solver/Integrator.h>
#include <solver/RunAnalysis.h>
#include <access/PlotDescription.h>
#include <plots/UFunction.h>
#include <window/URadivon.h>
#include <window/UMySpinEdit.h>

#include <vcl/Dialogs.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

solver::RunInput Ground(int n) { return HydrogenGroundState(n); }

std::unique_ptr<TFunction> HydrogenPlot(int n)
{
    auto f = std::make_unique<TFunction>(nullptr, 0, 0, 900, 1900);
    f->SetCount(n);
    std::vector<long double> psi(static_cast<std::size_t>(n) + 1);
    const solver::RunInput in = Ground(n);
    solver::Integrate(in, f->WritableSamples(), psi);
    f->SetWindow((-in.xmax) / 20, in.xmax, -1.0L / 110.0L, 0.11L);
    return f;
}

void BM_Draw(benchmark::State &state)
{
    const auto f = HydrogenPlot(static_cast<int>(state.range(0)));
    const QString title = QStringLiteral("H:  -13,6057 eV");
    for (auto _ : state)
        f->Draw(title);
}

// YMax 1 over YMin -1.3e14: about 6.5e14 ticks below zero by the step of
// the range above zero.
void BM_DrawWorstWindow(benchmark::State &state)
{
    const auto f = HydrogenPlot(1000000);
    f->SetYMax(1);
    f->SetYMin(-1.3e14L);
    const QString title = QStringLiteral("H:  -13,6057 eV");
    for (auto _ : state)
        f->Draw(title);
}

// Plots with very many maxima, each one a marker and a label, through the
// real window: E = 100000 eV over 100000 pm at 10^6 steps ("manuell"), and
// E = -0,000001 eV ("automatisch"). Arg 0: which case, arg 1: W or psi plot.
TForm1 &ManyMaximaForm(int which)
{
    static TForm1 *form = nullptr; // the harness owns it
    static int shown = -1;
    if (!form) {
        vcl::SetBoxResponder([](const vcl::TBoxRequest &r) {
            std::fprintf(stderr, "unexpected box: %s\n", r.text.toLocal8Bit().constData());
            return vcl::mrNo;
        });
        form = KeepWhileAppRuns(std::make_unique<TForm1>(Calculation()));
        form->show();
    }
    if (shown != which) {
        shown = which;
        if (which == 0) {
            form->Button1->click(); // start values for "manuell"
            form->LabeledEdit4->SetText(QStringLiteral("100000"));
            form->LabeledEdit1->SetText(QStringLiteral("100000"));
            form->Steps()->SetValue(1000000);
            form->Button3->click();
        } else {
            form->LabeledEdit4->SetText(QStringLiteral("-0,000001"));
            form->Button1->click();
        }
    }
    return *form;
}

void BM_DrawManyMaxima(benchmark::State &state)
{
    TForm1 &form = ManyMaximaForm(static_cast<int>(state.range(0)));
    TFunction *plot = state.range(1) == 0 ? form.Probability() : form.Psi();
    const QString title = plot->Title();
    for (auto _ : state)
        plot->Draw(title);
}

// What the student waits for at the many-maxima run: a keystroke in "Wmax
// in %" (11 and 12 in turn) and the W/psi switch, each with the repaint it
// causes. Goal: at most 50 ms. Arg: which case, as above.
void BM_WmaxKeystrokeManyMaxima(benchmark::State &state)
{
    TForm1 &form = ManyMaximaForm(static_cast<int>(state.range(0)));
    form.RadioGroup1->SetItemIndex(0);
    int value = 11;
    for (auto _ : state) {
        value = value == 11 ? 12 : 11;
        form.Wmax()->SetValue(value);
        QApplication::processEvents();
    }
}

void BM_DisplaySwitchManyMaxima(benchmark::State &state)
{
    TForm1 &form = ManyMaximaForm(static_cast<int>(state.range(0)));
    int mode = form.RadioGroup1->ItemIndex();
    for (auto _ : state) {
        mode = 1 - mode;
        form.RadioGroup1->SetItemIndex(mode);
        QApplication::processEvents();
    }
}

void BM_Integrate(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<long double> w(static_cast<std::size_t>(n) + 1), psi(static_cast<std::size_t>(n) + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(solver::Integrate(Ground(n), w, psi));
        benchmark::ClobberMemory();
    }
}

// What each Draw adds for screen readers: the plot's description made from
// the run's analysis and handed to the widget (a changed text each time, so
// that Qt announces it). Goal: below 1 % of BM_Draw/100000.
void BM_DescribePlot(benchmark::State &state)
{
    const auto f = HydrogenPlot(100000);
    std::vector<long double> psi(100001);
    const solver::RunInput in = Ground(100000);
    std::vector<long double> w(100001);
    solver::Integrate(in, w, psi);
    const solver::RunAnalysis a = solver::AnalyseRun(w, psi, in.xmax);
    TPlotFacts facts;
    facts.drawn = facts.ran = true;
    facts.xmax = in.xmax;
    facts.analysis = &a;
    const QString titles[] = {QStringLiteral("H:  -13,6057 eV"), QStringLiteral("H:  -13,6058 eV")};
    int i = 0;
    for (auto _ : state) {
        facts.title = titles[i++ & 1];
        f->setAccessibleDescription(DescribePlot(facts));
    }
}

// A line over the whole 32-bit range on a small bitmap: clipped first, it
// costs what a short line costs.
void BM_HugeLine(benchmark::State &state)
{
    QImage image(50, 40, QImage::Format_RGB32);
    vcl::TCanvas canvas(image);
    canvas.Pen().Width = static_cast<int>(state.range(0));
    for (auto _ : state) {
        canvas.MoveTo(INT32_MIN, -(1 << 30));
        canvas.LineTo(INT32_MAX - 1, (1 << 30) - 1);
    }
}

} // namespace

BENCHMARK(BM_HugeLine)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DescribePlot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Draw)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawWorstWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawManyMaxima)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WmaxKeystrokeManyMaxima)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplaySwitchManyMaxima)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Integrate)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
