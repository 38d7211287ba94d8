#include "Maxima.h"
#include "Constants.h"

#include <rtl/Math.h>

#include <cstring>

namespace solver {

namespace {

// An order key of the extended format: key(a) >= key(b) whenever a > b.
// Sign, exponent and the top 48 significand bits of x87's 80 bits, negatives
// mirrored. A pseudo-denormal (exponent 0, integer bit set) counts with
// exponent 1, as the FPU reads it. NaN needs no care: it compares false.
std::uint64_t OrderKey(const long double *p)
{
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, p, 8);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char *>(p) + 8, 2);
    signExponent |= static_cast<std::uint16_t>((signExponent & 0x7FFF) == 0 && (significand >> 63) != 0);
    const std::uint64_t u = (std::uint64_t{signExponent} << 48) | (significand >> 16);
    return (signExponent & 0x8000) != 0 ? ~u : u | (std::uint64_t{1} << 63);
}

} // namespace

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
        if (here >= left && here >= right && v[i] > v[i - 1] && v[i] > v[i + 1])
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
