// The projector's layout of a plot's texts (--zoom): none on another. The
// title comes first, then the x labels, the y labels and the labels of the
// maximum markers; a scale leaves out the fewest labels, evenly, and a
// marker label moves off the x axis and its numbers where it would cover
// them, or is left out.
#pragma once

#include "plots/PlotArea.h"

#include <QRect>
#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace vcl {
class TCustomCanvas;
}

class TTextPlaces {
public:
    // Texts are measured in the canvas's font as it is when they are placed.
    explicit TTextPlaces(vcl::TCustomCanvas &canvas) : FCanvas(canvas) {}

    // The box that TextOut paints for text at (x, y).
    QRect Box(int x, int y, const QString &text) const;
    void Take(const QRect &box) { FTaken.push_back(box); }

    // Empties the labels to be left out of a scale and takes the rest:
    // every k-th label for the least k at which none comes near the next,
    // then those that meet a text placed before.
    void Thin(TScale &scale);
    // The x scale, thinned; the band of its ticks is taken too, and the rows
    // just below its labels and just above its ticks are kept for the
    // marker labels.
    void ThinXScale(TScale &scale, int width);

    // The row of a marker label at column x: the first of the usual row,
    // the one below the x labels and three stacked above the x axis at
    // which it lies inside the frame and meets nothing placed; none: left
    // out.
    std::optional<int> PlaceMarkerLabel(int x, int usualRow, int height, const QString &text);

private:
    bool Free(const QRect &box) const;

    vcl::TCustomCanvas &FCanvas;
    std::vector<QRect> FTaken;
    std::optional<int> FBelowXLabels, FAboveXAxis;
    std::vector<std::pair<int, int>> FMarkerRowEnds; // row, right end of its last marker label
};
