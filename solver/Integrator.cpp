#include "Integrator.h"
#include "Constants.h"

#include <rtl/Math.h>
#include <rtl/SysUtils.h>

namespace solver {

RunResult Integrate(const RunInput &in, std::span<long double> wSamples, std::span<long double> psiSamples)
{
    namespace fp = rtl::fp;
    if (in.steps < 1)
        throw EStepCount();
    const auto size = static_cast<std::size_t>(in.steps) + 1;
    if (wSamples.size() != size || psiSamples.size() != size)
        throw ESampleCount();
    long double *const w = wSamples.data();
    long double *const psiOut = psiSamples.data();

    const std::int32_t n = in.steps;
    const long double eJ = in.energyEv * kElementaryCharge;
    const long double dr = fp::Div(in.xmax, static_cast<long double>(n));
    const long double z = static_cast<long double>(in.z);

    long double psiMax = in.psi0;
    long double psiMin = in.psi0;
    long double psi = in.psi0;
    long double dpsi = in.dpsi0;
    long double r = 0;
    w[0] = 0;
    psiOut[0] = in.psi0; // the curve starts at psi(0), not at 0
    long double s = 0;

    // r only comes back as 0 when dr is 0, and then the first t / r faults.
    if (dr == 0)
        fp::RaiseZeroDivide();

    for (std::int32_t i = 1; i <= n; ++i) {
        Step(r, psi, dpsi, dr, z, eJ);
        if (psi < psiMin)
            psiMin = psi;
        else if (psi > psiMax)
            psiMax = psi;
        long double wi = psi * r;
        wi = wi * wi;
        s = s + wi;
        // With r finite and non-zero, the first fault a step can raise is
        // an overflow, and an infinity or NaN born anywhere in it runs on
        // through psi' and psi into S. So one test of S per step finds it
        // before the samples are written, as a trap at the fault would.
        if (!(s <= __LDBL_MAX__))
            fp::RaiseOverflow();
        w[i] = wi;
        psiOut[i] = psi;
    }

    const long double norm = fp::Div(fp::Mul(s, dr), kShellThickness);
    // Sample 0 is always 0, so a zero divisor is 0/0 there.
    if (norm == 0)
        fp::RaiseInvalidOp();
    // Every |w_j| <= S, so |w_j / N| stays near 1e-11 / |dr|: only a dr in
    // the last few binades above zero can overflow here, and only then does
    // the pass need its test.
    if (std::fabs(dr) > 1e-4900L) {
        for (std::int32_t j = 0; j <= n; ++j)
            w[j] = w[j] / norm;
    } else {
        for (std::int32_t j = 0; j <= n; ++j) {
            const long double q = w[j] / norm;
            if (!fp::IsFinite(q))
                fp::RaiseOverflow();
            w[j] = q;
        }
    }

    return {psiMin, psiMax};
}

} // namespace solver
