// Earlier curves shown in light grey under the current one: the model's
// sketches of the last runs, drawn through a plot's canvas so that every
// target of the plot's drawing gets them.
#pragma once

#include "PlotArea.h"

#include <model/CurveSketch.h>

#include <vector>

namespace vcl {
class TCustomCanvas;
}

// Oldest first, so the newest lies on top.
void PaintEarlierCurves(vcl::TCustomCanvas &canvas, const TPlotArea &area,
                        const std::vector<const model::CurveSketch *> &sketches);
