/*
 * Guesses an integration range and start values from an energy and a nuclear charge; the b worked
 * out with the range divides the start amplitude.
 */
#include "Estimator.h"
#include "Constants.h"

#include <rtl/Math.h>

namespace solver {

RangeEstimate EstimateRange(long double energyEv, std::int32_t z)
{
    namespace fp = rtl::fp;
    const long double zz = static_cast<long double>(z);
    long double q = fp::Div(-kRydberg, energyEv);
    q = fp::Mul(q, zz);
    const long double b1 = fp::Sqrt(std::fabs(q));
    // b1 is sqrt(|q|), so b is |q|^(3/4): q = 16 gives b1 = 4, b = 8 and c = 24.
    const long double b = fp::Mul(fp::Sqrt(b1), b1);
    const std::int64_t c = fp::Round(fp::Mul(b, 3));
    const long double xmax = fp::Mul(fp::Mul(static_cast<long double>(c), 1.3L), 1e-10L);
    return {b, xmax};
}

StartValues EstimateStartValues(std::int32_t z, long double b)
{
    namespace fp = rtl::fp;
    const long double zz = static_cast<long double>(z);
    long double t = fp::Div(kBohrRadius, zz);
    t = t * t;
    t = t * kPi;
    t = std::sqrt(t);
    t = fp::Div(1, t);
    // a0 and z cancel by the next step, leaving 1 / sqrt(pi), about 0.564, so psi0 depends on b
    // alone but for rounding.
    t = t * kBohrRadius;
    t = fp::Div(t, zz);
    const long double psi0 = fp::Div(t, b);
    const long double dpsi0 = ((-psi0) / kBohrRadius) * zz;
    return {psi0, dpsi0};
}

} // namespace solver
