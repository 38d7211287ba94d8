// The local maxima of a sampled curve as the plots mark them. The plot's
// markers and the trial log both search through here, so they cannot
// disagree.
#pragma once

#include <cstdint>
#include <span>

namespace solver {

inline constexpr std::int32_t kNoMaximum = -1;

// Samples 0..count of a curve (count + 1 values). A marked maximum is a
// sample i with 2 <= i <= count - 2 that lies strictly above both of its
// neighbours. Gives the first one at index from or later, or kNoMaximum.
std::int32_t NextMaximum(std::span<const long double> samples, std::int32_t from);

// The radius of sample i in pm as the markers label it: i * (xmax / count),
// then * 1e12, each rounded to extended.
long double MaximumRadiusPm(std::int32_t i, std::int32_t count, long double xmax);

} // namespace solver
