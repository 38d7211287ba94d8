#include "plots/EarlierCurves.h"

#include <vcl/Graphics.h>

#include <QRect>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace {

constexpr vcl::TColor kEarlierCurveColor = 0xC8C8C8;
// Darker than the curves, for text small enough to need it on white.
constexpr vcl::TColor kEarlierLabelColor = 0x767676;
constexpr int kEarlierLabelSize = 9;

// Column by column like the curve itself: each column takes the kept
// sample nearest to its world x. Returns the last point on the picture.
std::optional<QPoint> PaintSketch(vcl::TCustomCanvas &canvas, const TPlotArea &area, const model::CurveSketch &sketch)
{
    std::optional<QPoint> last;
    const std::int32_t k = sketch.Intervals();
    if (k < 0 || !(sketch.XMax() > 0))
        return last;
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
        // A grey curve must never end the drawing of the current one.
        const std::optional<std::int32_t> mapped = area.SafeRow(sketch.Value(j));
        if (!mapped) {
            drawing = false;
            continue;
        }
        const int row = *mapped;
        if (drawing)
            canvas.LineTo(t, row);
        else
            canvas.MoveTo(t, row);
        drawing = true;
        if (t >= 0 && t < width && row >= 0 && row < area.height)
            last = QPoint(t, row);
    }
    return last;
}

// Where the plot's own texts go: title, scale labels and the band of the
// marker labels.
std::vector<QRect> OwnLabels(vcl::TCustomCanvas &canvas, const TPlotPicture &plot)
{
    const vcl::TFont saved = canvas.Font();
    std::vector<QRect> boxes;
    UseTitleFont(canvas.Font());
    boxes.emplace_back(kTitleAt, canvas.TextExtent(plot.title));
    UseTextFont(canvas.Font());
    const TPlotArea &area = plot.area;
    for (const TScale &scale : {XScale(area), YScaleAbove(area), YScaleBelow(area)})
        for (const TTick &tick : scale.ticks)
            if (!tick.label.isEmpty())
                boxes.emplace_back(tick.labelAt, canvas.TextExtent(tick.label));
    boxes.push_back(MarkerLabelBand(area, canvas.TextExtent(QStringLiteral("0")).height()));
    canvas.Font() = saved;
    return boxes;
}

// Per column, the rows the plot's own curve covers there (lowest, highest),
// as Draw will join its samples; empty columns have none.
std::vector<std::pair<int, int>> CurveRows(const TPlotPicture &plot)
{
    const TPlotArea &area = plot.area;
    const int width = area.width;
    std::vector<std::pair<int, int>> rows(static_cast<std::size_t>(std::max(0, width)), {1, 0});
    const long double span = area.xMax - area.xMin;
    if (!(span > 0) || width <= 0 || plot.samples.empty())
        return rows;
    const std::optional<std::int32_t> c = area.SafeColumn(0);
    if (!c || !(*c > -1e9L && *c < width))
        return rows;
    const int c0 = *c;
    const std::span<const long double> v = plot.samples;
    const TColumnSamples columns{c0, width, static_cast<std::int32_t>(v.size() - 1)};
    int previous = 0;
    for (int t = c0; t < width; ++t) {
        const auto k = static_cast<std::size_t>(columns.At(t));
        const std::optional<std::int32_t> mapped = area.SafeRow(v[std::min(k, v.size() - 1)]);
        if (!mapped)
            continue;
        const int row = std::clamp(*mapped, -1, area.height);
        if (t >= 0)
            rows[static_cast<std::size_t>(t)] = {std::min(row, t > c0 ? previous : row),
                                                 std::max(row, t > c0 ? previous : row)};
        previous = row;
    }
    return rows;
}

// The curve's pen is 2 pixels wide: a pixel more on every side.
bool OnCurve(const std::vector<std::pair<int, int>> &curve, const QRect &box)
{
    for (int x = std::max(0, box.left() - 1); x <= box.right() + 2 && x < static_cast<int>(curve.size()); ++x) {
        const auto [lo, hi] = curve[static_cast<std::size_t>(x)];
        if (lo <= hi && lo - 1 <= box.bottom() && hi + 1 >= box.top())
            return true;
    }
    return false;
}

// Left of the end, above it or else below, then further away in steps of
// a line; nowhere on a box taken nor on the plot's own curve, which is
// drawn over it.
std::optional<QRect> PlaceLabel(const TPlotArea &area, QPoint end, QSize size, const std::vector<QRect> &taken,
                                const std::vector<std::pair<int, int>> &curve)
{
    const QRect picture(0, 0, area.width, area.height);
    const int left = std::max(0, std::min(end.x() - 2, area.width) - size.width());
    const int step = size.height();
    for (int i = 0; i < 2 * (area.height / std::max(1, step) + 1); ++i) {
        const int away = i / 2;
        const int top = i % 2 == 0 ? end.y() - 2 - step - away * step : end.y() + 3 + away * step;
        const QRect box(QPoint(left, top), size);
        if (!picture.contains(box))
            continue;
        if (std::none_of(taken.begin(), taken.end(), [&](const QRect &r) { return r.intersects(box); }) &&
            !OnCurve(curve, box))
            return box;
    }
    return std::nullopt;
}

} // namespace

void PaintEarlierCurves(vcl::TCustomCanvas &canvas, const TPlotPicture &plot,
                        const std::vector<model::EarlierCurve> &curves)
{
    if (curves.empty())
        return;
    canvas.Pen().Color = kEarlierCurveColor;
    std::vector<std::optional<QPoint>> ends;
    for (const model::EarlierCurve &c : curves)
        ends.push_back(PaintSketch(canvas, plot.area, *c.sketch));
    canvas.Pen().Color = vcl::clBlack;

    // After all curves, so no curve crosses a label; the newest first.
    std::vector<QRect> taken = OwnLabels(canvas, plot);
    const std::vector<std::pair<int, int>> curve = CurveRows(plot);
    const vcl::TFont saved = canvas.Font();
    canvas.Font().Size = kEarlierLabelSize;
    canvas.Font().Color = kEarlierLabelColor;
    for (std::size_t i = curves.size(); i-- > 0;) {
        if (!ends[i])
            continue;
        const QString label = QString::fromStdString(*curves[i].label);
        if (const std::optional<QRect> box = PlaceLabel(plot.area, *ends[i], canvas.TextExtent(label), taken, curve)) {
            canvas.TextOut(box->left(), box->top(), label);
            taken.push_back(*box);
        }
    }
    canvas.Font() = saved;
}
