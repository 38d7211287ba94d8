// The two commands through the real window, offscreen, each with both
// drawings, beside the bare integrator loop at the same step count.
#include <Constants.h>
#include <URadivon.h>
#include <UFunction.h>
#include <UMySpinEdit.h>

#include <Dialogs.h>
#include <SysUtils.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<TForm1> gForm;

TForm1 &Form()
{
    if (!gForm) {
        rtl::SetDecimalSeparator(',');
        vcl::SetBoxResponder([](const vcl::TBoxRequest &r) {
            std::fprintf(stderr, "unexpected box: %s\n", r.text.toLocal8Bit().constData());
            return vcl::mrNo;
        });
        gForm = std::make_unique<TForm1>();
        gForm->show();
        gForm->Button1->click(); // fills the fields for "manuell"
    }
    return *gForm;
}

long double BareLoop(int n)
{
    const long double eJ = -13.6057L * solver::kElementaryCharge;
    const long double dr = 3.9e-10L / n;
    long double r = 0, psi = 0.564190L, dpsi = -1.06616e10L, s = 0, lo = psi, hi = psi;
    for (int i = 1; i <= n; ++i) {
        r = r + dr;
        long double t = 1 * -solver::kCoulomb;
        t = t / r;
        t = t - eJ;
        t = t * solver::kRadialFactor;
        t = t * psi;
        long double u = 2 / r;
        u = u * dpsi;
        const long double dd = t - u;
        dpsi = dd * dr + dpsi;
        psi = dpsi * dr + psi;
        if (psi < lo)
            lo = psi;
        else if (psi > hi)
            hi = psi;
        long double w = psi * r;
        w = w * w;
        s = s + w;
    }
    return s + lo + hi;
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

void BM_BareLoop(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BareLoop(static_cast<int>(state.range(0))));
}

} // namespace

BENCHMARK(BM_Automatisch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLoop)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Manuell)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gForm.reset();
    return 0;
}
