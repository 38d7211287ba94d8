#include "EarlierCurves.h"

#include <vcl/Graphics.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr vcl::TColor kEarlierCurveColor = 0xC8C8C8;

// The plot's row rule without its faults: a grey curve must never end the
// drawing of the current one. Rows far off the picture are pinned.
bool RowOf(const TPlotArea &area, long double y, int &row)
{
    const long double r = (area.yMax - y) / (area.yMax - area.yMin) * area.height;
    if (std::isnan(r))
        return false;
    row = static_cast<int>(std::rint(std::clamp(r, -1e9L, 1e9L)));
    return true;
}

// Column by column like the curve itself: each column takes the kept
// sample nearest to its world x.
void PaintSketch(vcl::TCustomCanvas &canvas, const TPlotArea &area, const model::CurveSketch &sketch)
{
    const std::int32_t k = sketch.Intervals();
    if (k < 0 || !(sketch.XMax() > 0))
        return;
    const int width = area.width;
    const long double xMin = area.xMin;
    const long double span = area.xMax - area.xMin;
    bool drawing = false;
    for (int t = -1; t <= width; ++t) {
        const long double x = xMin + static_cast<long double>(t) / width * span;
        const long double u = x / sketch.XMax() * k;
        if (!(u >= -0.5L))
            continue;
        if (u > k + 0.5L)
            break;
        const auto j = static_cast<std::int32_t>(std::clamp(std::rint(u), 0.0L, static_cast<long double>(k)));
        int row = 0;
        if (!RowOf(area, sketch.Value(j), row)) {
            drawing = false;
            continue;
        }
        if (drawing)
            canvas.LineTo(t, row);
        else
            canvas.MoveTo(t, row);
        drawing = true;
    }
}

} // namespace

void PaintEarlierCurves(vcl::TCustomCanvas &canvas, const TPlotArea &area,
                        const std::vector<const model::CurveSketch *> &sketches)
{
    if (sketches.empty())
        return;
    canvas.Pen().Color = kEarlierCurveColor;
    for (const model::CurveSketch *sketch : sketches)
        PaintSketch(canvas, area, *sketch);
    canvas.Pen().Color = vcl::clBlack;
}
