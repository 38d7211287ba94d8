#include "Maxima.h"
#include "Constants.h"

#include <rtl/Math.h>

namespace solver {

// Loading an extended real into the FPU is what this pass costs, so integer
// keys of the samples sort out the candidates first; the strict comparison
// itself decides on each candidate.
std::int32_t NextMaximum(std::span<const long double> samples, std::int32_t from)
{
    const auto count = static_cast<std::int64_t>(samples.size()) - 1;
    const std::int64_t last = count - 2;
    std::int64_t i = from < 2 ? 2 : from;
    if (i > last)
        return kNoMaximum;
    const long double *v = samples.data();
    std::uint64_t left = OrderKey(v + i - 1), here = OrderKey(v + i);
    for (; i <= last; ++i) {
        const std::uint64_t right = OrderKey(v + i + 1);
        if (IsMarkedMaximum(v, i, count, left, here, right))
            return static_cast<std::int32_t>(i);
        left = here;
        here = right;
    }
    return kNoMaximum;
}

long double MaximumRadiusPm(std::int32_t i, std::int32_t count, long double xmax)
{
    namespace fp = rtl::fp;
    const long double dx = fp::Div(xmax, static_cast<long double>(count));
    return fp::Mul(fp::Mul(static_cast<long double>(i), dx), kMetresToPicometres);
}

} // namespace solver
