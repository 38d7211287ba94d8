// A reduced copy of a plotted curve: the samples the plot's curve rule would
// pick for a picture kSketchColumns wide, so that earlier curves can be
// shown again for a few kilobytes instead of the whole run.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace model {

inline constexpr std::int32_t kSketchColumns = 2000;

class CurveSketch {
public:
    CurveSketch() = default;
    // samples: 0..count of a curve over 0..xmax.
    CurveSketch(std::span<const long double> samples, long double xmax);

    long double XMax() const { return FXMax; }
    std::int32_t Count() const { return FCount; }
    // Kept values: sample Index(j) of the curve for j = 0..Intervals().
    std::int32_t Intervals() const { return static_cast<std::int32_t>(FValues.size()) - 1; }
    long double Value(std::int32_t j) const { return FValues[static_cast<std::size_t>(j)]; }
    std::int32_t Index(std::int32_t j) const;

    // True when samples (0..count over 0..xmax) hold at every kept index
    // exactly the kept value: the same curve, as far as a sketch can tell.
    bool Matches(std::span<const long double> samples, long double xmax) const;

    std::size_t StoredBytes() const { return sizeof(*this) + FValues.capacity() * sizeof(long double); }

private:
    long double FXMax = 0;
    std::int32_t FCount = 0;
    std::vector<long double> FValues;
};

} // namespace model
