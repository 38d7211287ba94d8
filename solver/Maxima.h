// The local maxima of a sampled curve as the plots mark them. The plot's
// markers and the trial log both search through here, so they cannot
// disagree.
#pragma once

#include <rtl/Math.h>

#include <cstdint>
#include <span>

namespace solver {

inline constexpr std::int32_t kNoMaximum = -1;

// An order key of the extended format: key(a) >= key(b) whenever a > b.
// Sign, exponent and the top 48 significand bits of x87's 80 bits, negatives
// mirrored. A pseudo-denormal (exponent 0, integer bit set) counts with
// exponent 1, as the FPU reads it. NaN needs no care: it compares false.
// Loading an extended real into the FPU is what a pass over the samples
// costs, so the keys sort out the candidates for the strict comparison.
inline std::uint64_t OrderKey(const long double *p)
{
    const rtl::fp::ExtendedBits b = rtl::fp::BitsOf(p);
    const auto signExponent =
        static_cast<std::uint16_t>(b.signExponent | static_cast<std::uint16_t>(b.Exponent() == 0 && b.IntegerBit()));
    const std::uint64_t u = (std::uint64_t{signExponent} << 48) | (b.significand >> 16);
    return b.Negative() ? ~u : u | (std::uint64_t{1} << 63);
}

// The rule itself at sample i of v[0..count], given the order keys of
// samples i - 1, i and i + 1: 2 <= i <= count - 2 and v[i] above both
// neighbours. The keys only sort out candidates cheaply.
inline bool IsMarkedMaximum(const long double *v, std::int64_t i, std::int64_t count, std::uint64_t leftKey,
                            std::uint64_t key, std::uint64_t rightKey)
{
    return key >= leftKey && key >= rightKey && i >= 2 && i <= count - 2 && v[i] > v[i - 1] && v[i] > v[i + 1];
}

// Samples 0..count of a curve (count + 1 values). A marked maximum is a
// sample i with 2 <= i <= count - 2 that lies strictly above both of its
// neighbours. Gives the first one at index from or later, or kNoMaximum.
std::int32_t NextMaximum(std::span<const long double> samples, std::int32_t from);

// The radius of sample i in pm as the markers label it: i * (xmax / count),
// then * 1e12, each rounded to extended.
long double MaximumRadiusPm(std::int32_t i, std::int32_t count, long double xmax);

} // namespace solver
