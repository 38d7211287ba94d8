// The local maxima of a sampled curve as the plots mark them. The plot's
// markers and the trial log both search through here, so they cannot
// disagree.
#pragma once

#include <cstdint>
#include <cstring>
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
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, p, 8);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char *>(p) + 8, 2);
    signExponent |= static_cast<std::uint16_t>((signExponent & 0x7FFF) == 0 && (significand >> 63) != 0);
    const std::uint64_t u = (std::uint64_t{signExponent} << 48) | (significand >> 16);
    return (signExponent & 0x8000) != 0 ? ~u : u | (std::uint64_t{1} << 63);
}

// Samples 0..count of a curve (count + 1 values). A marked maximum is a
// sample i with 2 <= i <= count - 2 that lies strictly above both of its
// neighbours. Gives the first one at index from or later, or kNoMaximum.
std::int32_t NextMaximum(std::span<const long double> samples, std::int32_t from);

// The radius of sample i in pm as the markers label it: i * (xmax / count),
// then * 1e12, each rounded to extended.
long double MaximumRadiusPm(std::int32_t i, std::int32_t count, long double xmax);

} // namespace solver
