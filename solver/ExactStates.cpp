/*
 * Evaluates the closed-form s states for comparison with a numerical run. NearestState picks a
 * state by its distance from ExactLevel. An ExactCurve fixes its step, psi scale and W norm once
 * in the constructor; Psi and W then evaluate RadialFunction afresh for the sample asked for.
 */
#include "ExactStates.h"
#include "Constants.h"

#include <cmath>

namespace solver {

long double ExactLevel(std::int32_t z, std::int32_t n)
{
    const long double zz = static_cast<long double>(z) * static_cast<long double>(z);
    const long double nn = static_cast<long double>(n) * static_cast<long double>(n);
    return (-kRydberg * zz) / nn;
}

std::int32_t NearestState(long double energyEv, std::int32_t z)
{
    // Negated so that a NaN energy also gives 0.
    if (!(energyEv < 0))
        return 0;
    std::int32_t best = 1;
    long double bestDistance = std::fabs(energyEv - ExactLevel(z, 1));
    for (std::int32_t n = 2; n <= kExactStates; ++n) {
        const long double d = std::fabs(energyEv - ExactLevel(z, n));
        if (d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}

long double Laguerre1(std::int32_t k, long double x)
{
    long double previous = 1; // L_0
    if (k == 0)
        return previous;
    long double current = 2 - x; // L_1
    // Each pass turns L_(j-1) and L_j into L_(j+1). For k = 2 the one pass gives ((4 - x)(2 - x) -
    // 2) / 2 = 3 - 3x + x^2 / 2.
    for (std::int32_t j = 1; j < k; ++j) {
        const long double jj = static_cast<long double>(j);
        const long double next = ((2 * jj + 2 - x) * current - (jj + 1) * previous) / (jj + 1);
        previous = current;
        current = next;
    }
    return current;
}

long double RadialFunction(std::int32_t n, std::int32_t z, long double r)
{
    const long double nn = static_cast<long double>(n);
    const long double k = 2 * static_cast<long double>(z) / (nn * kBohrRadius);
    const long double rho = k * r;
    const long double norm = std::sqrt(k * k * k / (2 * nn * nn));
    return norm * std::exp(-rho / 2) * Laguerre1(n - 1, rho);
}

ExactCurve::ExactCurve(std::int32_t n, std::int32_t z, long double xmax, std::int32_t steps, long double psi0)
    : FN(n), FZ(z), FSteps(steps), FXMax(xmax), FPsi0(psi0)
{
    // FN = 0 is what Valid() tests. Psi and W do not test it themselves, so ask Valid() first.
    if (n < 1 || steps < 1) {
        FN = 0;
        return;
    }
    FDr = xmax / static_cast<long double>(steps);
    // L_(n-1)(0) is n, so for positive z the divisor R(0) is not zero.
    FPsiScale = psi0 / RadialFunction(n, z, 0);
    long double s = 0;
    // Sample 0 is left out because r = 0 makes its term zero.
    for (std::int32_t i = 1; i <= steps; ++i) {
        const long double r = Radius(i);
        const long double v = RadialFunction(n, z, r) * r;
        s += v * v;
    }
    // Summed over the run's own range instead of taken as 1, so a range that cuts off the tail
    // still gives a W whose sum is normalised.
    FNorm = (s * FDr) / kShellThickness;
}

void ExactCurve::ScaleTo(long double psi0)
{
    if (!Valid())
        return;
    FPsi0 = psi0;
    FPsiScale = psi0 / RadialFunction(FN, FZ, 0);
}

long double ExactCurve::Psi(std::int32_t i) const { return FPsiScale * RadialFunction(FN, FZ, Radius(i)); }

long double ExactCurve::W(std::int32_t i) const
{
    const long double r = Radius(i);
    const long double v = RadialFunction(FN, FZ, r) * r;
    return (v * v) / FNorm;
}

} // namespace solver
