// Draw of a full-screen plot against the integration that fills it: the
// drawing should cost a small fraction of the run (goal: Draw(1M) at most
// 0.2 of Integrate(1M)). The plots hold the hydrogen ground state with the
// windows the integrator gives.
#include <solver/Integrator.h>
#include <UFunction.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

solver::RunInput Ground(int n) { return {-13.6057L, 3.9e-10L, 1, n, 0.564190L, -1.06616e10L}; }

std::unique_ptr<TFunction> HydrogenPlot(int n)
{
    auto f = std::make_unique<TFunction>(nullptr, 0, 0, 900, 1900);
    f->SetCount(n);
    std::vector<long double> psi(static_cast<std::size_t>(n) + 1);
    const solver::RunResult r = solver::Integrate(Ground(n), f->Data(), psi.data());
    f->SetXMin(r.probability.xMin);
    f->SetXMax(r.probability.xMax);
    f->SetYMin(r.probability.yMin);
    f->SetYMax(r.probability.yMax);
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

void BM_Integrate(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<long double> w(static_cast<std::size_t>(n) + 1), psi(static_cast<std::size_t>(n) + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(solver::Integrate(Ground(n), w.data(), psi.data()));
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_Draw)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawWorstWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Integrate)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rtl::SetDecimalSeparator(',');
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
