// "Werte speichern" of a full run: the W plot with psi beside it, 1,000,001
// samples, formatted and written to a file (goal: well under a second).
#include "HydrogenGroundState.h"
#include "QtBenchMain.h"

#include <solver/Integrator.h>
#include <export/SampleExport.h>
#include <plots/UFunction.h>

#include <rtl/SysUtils.h>

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Run {
    std::unique_ptr<TFunction> w, psi;

    explicit Run(int n)
        : w(std::make_unique<TFunction>(nullptr, 0, 0, 900, 1900)),
          psi(std::make_unique<TFunction>(nullptr, 0, 0, 900, 1900))
    {
        w->SetCount(n);
        psi->SetCount(n);
        const solver::RunInput in = HydrogenGroundState(n);
        solver::Integrate(in, w->WritableSamples(), psi->WritableSamples());
        w->SetXMax(in.xmax);
        psi->SetXMax(in.xmax);
    }
};

void BM_WriteCsv(benchmark::State &state)
{
    rtl::SetDecimalSeparator(',');
    const Run run(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Werte.csv"));
    const TSampleTable columns{run.w->XMax(),
                               {{QStringLiteral("W(r)"), run.w->Samples()}, {QStringLiteral("Psi(r)"), run.psi->Samples()}}};
    for (auto _ : state)
        WriteSamplesCsv(columns, path);
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 1));
}

// The text alone on one thread's share: what the split across threads
// divides.
void BM_FormatOneValue(benchmark::State &state)
{
    long double v = 0.1234567890123456789L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rtl::FloatToStrDigits(v, 21));
        v = v * 1.0000001L;
    }
}

} // namespace

BENCHMARK(BM_WriteCsv)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FormatOneValue);

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
