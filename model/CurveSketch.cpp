/*
 * Keeps evenly spread samples of a curve, kSketchColumns + 1 at most, and later tells from these
 * alone whether a full curve is the same one.
 */
#include "CurveSketch.h"

namespace model {

CurveSketch::CurveSketch(std::span<const long double> samples, long double xmax)
    : FXMax(xmax), FCount(samples.empty() ? 0 : static_cast<std::int32_t>(samples.size() - 1))
{
    if (samples.empty())
        return;
    const std::int32_t intervals = FCount < kSketchColumns ? FCount : kSketchColumns;
    // Sized before the loop, because Index() takes its interval count from the size of FValues.
    FValues.resize(static_cast<std::size_t>(intervals) + 1);
    for (std::int32_t j = 0; j <= intervals; ++j)
        FValues[static_cast<std::size_t>(j)] = samples[static_cast<std::size_t>(Index(j))];
}

// With 5000 intervals kept as 2000, j = 1 gives (10000 + 2000) / 4000 = 3: 2.5 rounds up.
std::int32_t CurveSketch::Index(std::int32_t j) const
{
    const std::int64_t k = Intervals();
    if (k <= 0)
        return 0;
    // Nearest, halves up: count * j stays far inside 64 bits.
    return static_cast<std::int32_t>((2 * std::int64_t{FCount} * j + k) / (2 * k));
}

bool CurveSketch::Matches(std::span<const long double> samples, long double xmax) const
{
    if (FValues.empty() || xmax != FXMax || samples.size() != static_cast<std::size_t>(FCount) + 1)
        return false;
    // Written as !(a == b), so a NaN at a kept index never matches.
    for (std::int32_t j = 0; j <= Intervals(); ++j)
        if (!(samples[static_cast<std::size_t>(Index(j))] == FValues[static_cast<std::size_t>(j)]))
            return false;
    return true;
}

} // namespace model
