#include "EarlierCurves.h"
#include "UFunction.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace {

constexpr vcl::TColor kEarlierCurveColor = 0xC8C8C8;

// The plot's row rule without its faults: a grey curve must never end the
// drawing of the current one. Rows far off the picture are pinned.
bool RowOf(const TFunction &plot, long double y, int &row)
{
    const long double r = (plot.YMax() - y) / (plot.YMax() - plot.YMin()) * plot.Height();
    if (std::isnan(r))
        return false;
    row = static_cast<int>(std::rint(std::clamp(r, -1e9L, 1e9L)));
    return true;
}

// Column by column like the curve itself: each column takes the kept
// sample nearest to its world x.
void PaintSketch(TFunction &plot, const solver::CurveSketch &sketch)
{
    const std::int32_t k = sketch.Intervals();
    if (k < 0 || !(sketch.XMax() > 0))
        return;
    vcl::TCanvas &canvas = plot.Canvas();
    const int width = plot.Width();
    const long double xMin = plot.XMin();
    const long double span = plot.XMax() - plot.XMin();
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
        if (!RowOf(plot, sketch.Value(j), row)) {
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

void TEarlierCurves::Add(std::int32_t z, const TFunction &probability, const TFunction &psi)
{
    FRuns.push_back({z, solver::CurveSketch(probability.Samples(), probability.XMax()),
                     solver::CurveSketch(psi.Samples(), psi.XMax())});
    // One more than is shown: the newest is often the curve on the plot.
    const auto sameElement = [z](const Run &r) { return r.z == z; };
    if (static_cast<std::size_t>(std::count_if(FRuns.begin(), FRuns.end(), sameElement)) > kShown + 1)
        FRuns.erase(std::find_if(FRuns.begin(), FRuns.end(), sameElement));
}

std::size_t TEarlierCurves::StoredBytes() const
{
    std::size_t bytes = 0;
    for (const Run &r : FRuns)
        bytes += sizeof(Run) - 2 * sizeof(solver::CurveSketch) + r.probability.StoredBytes() + r.psi.StoredBytes();
    return bytes;
}

void TEarlierCurves::Paint(TFunction &plot, TCurveQuantity quantity, std::int32_t z) const
{
    const std::span<const long double> shown = plot.Samples();
    const auto isShown = [&](const Run &r) { return r.Of(quantity).Matches(shown, plot.XMax()); };
    for (auto it = FRuns.rbegin(); it != FRuns.rend(); ++it)
        if (isShown(*it)) {
            z = it->z;
            break;
        }
    std::vector<const solver::CurveSketch *> picked;
    for (auto it = FRuns.rbegin(); it != FRuns.rend() && picked.size() < kShown; ++it)
        if (it->z == z && !isShown(*it))
            picked.push_back(&it->Of(quantity));
    if (picked.empty())
        return;

    vcl::TCanvas &canvas = plot.Canvas();
    canvas.Pen().Color = kEarlierCurveColor;
    for (auto it = picked.rbegin(); it != picked.rend(); ++it)
        PaintSketch(plot, **it);
    canvas.Pen().Color = vcl::clBlack;
}
