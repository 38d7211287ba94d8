// A plot's world window on a bitmap of width x height pixels: the one rule
// that maps world points to pixels.
#pragma once

#include <cstdint>

// Raises on equal range ends and on points that do not convert to an
// integer.
struct TPlotArea {
    long double xMin, xMax, yMin, yMax;
    std::int32_t width, height;

    std::int32_t Column(long double x) const;
    std::int32_t Row(long double y) const;
};
