// A plot's world window on a bitmap of width x height pixels: the one rule
// that maps world points to pixels, the one that picks a column's sample,
// where the plot's own texts lie, and the scales drawn by them. The plot
// and whatever is drawn with it use these alone.
#pragma once

#include <rtl/Math.h>

#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

namespace vcl {
struct TFont;
}

// Raises on equal range ends and on points that do not convert to an
// integer.
struct TPlotArea {
    long double xMin, xMax, yMin, yMax;
    std::int32_t width, height;

    std::int32_t Column(long double x) const;
    std::int32_t Row(long double y) const;

    // The same rules without their faults, for what is drawn with the
    // plot's own curve and must never end its drawing. A column: none
    // where Column raises. A row: none where there is no number (0/0, a
    // NaN), pinned to +-1e9 far off the picture, infinitely far included.
    std::optional<std::int32_t> SafeColumn(long double x) const;
    std::optional<std::int32_t> SafeRow(long double y) const;
};

// Which sample the curve shows in each column: with world x = 0 in column
// c0, column t shows the sample nearest count (t - c0) / (width - c0), so
// that column width shows the last one. For c0 < width.
struct TColumnSamples {
    std::int64_t c0, width;
    std::int32_t count;

    // count * (t - c0) is exact in 64 bits and in the extended significand.
    std::int64_t At(std::int64_t t) const
    {
        return rtl::fp::Round(rtl::fp::Div(static_cast<long double>(count * (t - c0)), static_cast<long double>(width - c0)));
    }
};

// Where a plot writes its own texts: the title at the top left, the labels
// of its maximum markers in one band near the bottom.
inline constexpr QPoint kTitleAt{10, 5};
inline constexpr int kMarkerLabelsAbove = 35; // pixels above the bottom edge
void UseTitleFont(vcl::TFont &font);          // 16 points, underlined
void UseTextFont(vcl::TFont &font);           // 12 points, regular
inline int MarkerLabelTop(const TPlotArea &area) { return area.height - kMarkerLabelsAbove; }
// The band of the marker labels, one line of lineHeight high.
inline QRect MarkerLabelBand(const TPlotArea &area, int lineHeight)
{
    return {0, MarkerLabelTop(area), area.width, lineHeight};
}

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
