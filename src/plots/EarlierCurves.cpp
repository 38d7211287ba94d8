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
    canvas.Font().Size = 16;
    canvas.Font().Style = vcl::Styles(vcl::fsUnderline);
    boxes.emplace_back(QPoint(10, 5), canvas.TextExtent(plot.title));
    canvas.Font().Size = 12;
    canvas.Font().Style = 0;
    const TPlotArea &area = plot.area;
    for (const TScale &scale : {XScale(area), YScaleAbove(area), YScaleBelow(area)})
        for (const TTick &tick : scale.ticks)
            if (!tick.label.isEmpty())
                boxes.emplace_back(tick.labelAt, canvas.TextExtent(tick.label));
    boxes.emplace_back(0, area.height - 35, area.width, canvas.TextExtent(QStringLiteral("0")).height());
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
    const long double c = std::rint(-area.xMin / span * width);
    if (!(c > -1e9L && c < width))
        return rows;
    const auto c0 = static_cast<int>(c);
    const std::span<const long double> v = plot.samples;
    const long double count = static_cast<long double>(v.size() - 1);
    int previous = 0;
    for (int t = c0; t < width; ++t) {
        const auto k = static_cast<std::size_t>(std::rint(count * (t - c0) / (width - c0)));
        int row = 0;
        if (!RowOf(area, v[std::min(k, v.size() - 1)], row))
            continue;
        row = std::clamp(row, -1, area.height);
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
