// Earlier curves shown in light grey under the current one: the model's
// sketches of the last runs, drawn through the canvas of the plot's drawing
// so that every target of that drawing gets them.
#pragma once

#include "plots/PlotArea.h"

#include <model/EarlierRuns.h>

#include <QString>

#include <span>
#include <vector>

namespace vcl {
class TCustomCanvas;
}

// What the labels of the earlier curves must keep clear of: the plot's
// window, its title and its own curve.
struct TPlotPicture {
    TPlotArea area;
    QString title;
    std::span<const long double> samples;
};

// curves oldest first, so the newest lies on top. Each gets its label in
// small grey text at the right end of what shows of it, where no label of
// the plot's own lies; with no such place, none.
void PaintEarlierCurves(vcl::TCustomCanvas &canvas, const TPlotPicture &plot,
                        const std::vector<model::EarlierCurve> &curves);
