#include "plots/TextPlaces.h"

#include <vcl/Graphics.h>

#include <algorithm>
#include <cstddef>

namespace {

// Labels closer than this side by side run together to the eye.
constexpr int kGap = 6;
// Rows above the x axis that marker labels may take.
constexpr int kRowsAboveAxis = 3;

bool Near(const QRect &a, const QRect &b) { return a.adjusted(-kGap, -1, kGap, 1).intersects(b); }

} // namespace

QRect TTextPlaces::Box(int x, int y, const QString &text) const { return {QPoint(x, y), FCanvas.TextExtent(text)}; }

bool TTextPlaces::Free(const QRect &box) const
{
    return std::none_of(FTaken.begin(), FTaken.end(), [&](const QRect &t) { return Near(t, box); });
}

void TTextPlaces::Thin(TScale &scale)
{
    std::vector<std::size_t> labelled;
    std::vector<QRect> boxes;
    for (std::size_t i = 0; i < scale.ticks.size(); ++i)
        if (!scale.ticks[i].label.isEmpty()) {
            labelled.push_back(i);
            boxes.push_back(Box(scale.ticks[i].labelAt.x(), scale.ticks[i].labelAt.y(), scale.ticks[i].label));
        }
    const std::size_t n = labelled.size();
    // Every k-th from the k-th on: the ticks at whole multiples of k steps
    // when the scale starts one step from zero.
    std::size_t k = 1;
    const auto kept = [&](std::size_t j) { return (j + 1) % k == 0; };
    for (; k < n; ++k) {
        bool apart = true;
        for (std::size_t j = k - 1; j + k < n && apart; j += k)
            apart = !Near(boxes[j], boxes[j + k]);
        if (apart)
            break;
    }
    for (std::size_t j = 0; j < n; ++j) {
        if (kept(j) && Free(boxes[j]))
            Take(boxes[j]);
        else
            scale.ticks[labelled[j]].label.clear();
    }
}

void TTextPlaces::ThinXScale(TScale &scale, int width)
{
    Thin(scale);
    if (scale.ticks.empty())
        return;
    int top = scale.ticks.front().from.y(), bottom = scale.ticks.front().to.y();
    std::optional<int> labelsBottom;
    for (const TTick &tick : scale.ticks) {
        top = std::min(top, tick.from.y());
        bottom = std::max(bottom, tick.to.y());
        if (!tick.label.isEmpty())
            labelsBottom =
                std::max(labelsBottom.value_or(bottom), Box(tick.labelAt.x(), tick.labelAt.y(), tick.label).bottom());
    }
    Take(QRect(0, top, width, bottom - top));
    FBelowXLabels = labelsBottom.value_or(bottom) + 2;
    FAboveXAxis = top - 1 - FCanvas.TextExtent(QStringLiteral("0")).height();
}

std::optional<int> TTextPlaces::PlaceMarkerLabel(int x, int usualRow, int height, const QString &text)
{
    std::vector<int> rows{usualRow};
    if (FBelowXLabels)
        rows.push_back(*FBelowXLabels);
    // Above the axis a few rows high, for maxima whose labels would meet.
    const int line = FCanvas.TextExtent(text).height() + 2;
    if (FAboveXAxis)
        for (int k = 0; k < kRowsAboveAxis; ++k)
            rows.push_back(*FAboveXAxis - k * line);
    for (const int row : rows) {
        // The labels come from left to right: most of a noisy curve's meet
        // the one before them in the row, seen without searching.
        const auto last = std::find_if(FMarkerRowEnds.begin(), FMarkerRowEnds.end(),
                                       [row](const std::pair<int, int> &end) { return end.first == row; });
        if (last != FMarkerRowEnds.end() && x - kGap <= last->second)
            continue;
        const QRect box = Box(x, row, text);
        // Inside the frame, whose lines are the picture's outermost pixels.
        if (box.top() >= 1 && box.bottom() < height - 1 && Free(box)) {
            Take(box);
            if (last != FMarkerRowEnds.end())
                last->second = box.right();
            else
                FMarkerRowEnds.emplace_back(row, box.right());
            return row;
        }
    }
    return std::nullopt;
}
