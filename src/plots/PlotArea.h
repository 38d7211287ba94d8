// A plot's world window on a bitmap of width x height pixels: the one rule
// that maps world points to pixels, and the scales drawn by it.
#pragma once

#include <QPoint>
#include <QString>

#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

// Raises on equal range ends and on points that do not convert to an
// integer.
struct TPlotArea {
    long double xMin, xMax, yMin, yMax;
    std::int32_t width, height;

    std::int32_t Column(long double x) const;
    std::int32_t Row(long double y) const;
};

// One tick of a scale: a line and its label (empty when making the label
// raised: the line stands, the label never came).
struct TTick {
    QPoint from, to;
    QPoint labelAt;
    QString label;
};

// A scale's ticks in drawing order. When a tick could not be computed,
// fault holds what was raised and the ticks before it are all there are;
// px and py are the last column and row mapped (a column is stored before
// its row is computed), if any.
struct TScale {
    std::vector<TTick> ticks;
    std::exception_ptr fault;
    std::optional<std::int32_t> px, py;
};

// The x ticks below the axis with their labels in pm.
TScale XScale(const TPlotArea &area);
// The y ticks above and below zero, by the step of the range above zero
// unless that gives too many below.
TScale YScaleAbove(const TPlotArea &area);
TScale YScaleBelow(const TPlotArea &area);
