/*
 * Keeps sketches of recent runs of all elements in one queue and picks from it the curves to show
 * beside the current one. Add appends at the back, so the queue stays oldest first; Earlier relies
 * on that and reads from the back.
 */
#include "EarlierRuns.h"

#include <algorithm>
#include <utility>

namespace model {

void EarlierRuns::Add(std::int32_t z, std::string label, std::span<const long double> probability,
                      long double probabilityXMax, std::span<const long double> psi, long double psiXMax)
{
    FRuns.push_back({z, std::move(label), CurveSketch(probability, probabilityXMax), CurveSketch(psi, psiXMax)});
    // One more than is shown: the newest is often the curve on the plot.
    const auto sameElement = [z](const Run &r) { return r.z == z; };
    // The seventh run of an element drops its oldest; one erase is enough, as each call adds one
    // run.
    if (static_cast<std::size_t>(std::count_if(FRuns.begin(), FRuns.end(), sameElement)) > kShown + 1)
        FRuns.erase(std::find_if(FRuns.begin(), FRuns.end(), sameElement));
}

std::size_t EarlierRuns::StoredBytes() const
{
    std::size_t bytes = 0;
    // A sketch's StoredBytes() counts the object itself, so the two inside Run are taken off
    // first.
    for (const Run &r : FRuns)
        bytes += sizeof(Run) - 2 * sizeof(CurveSketch) + r.probability.StoredBytes() + r.psi.StoredBytes();
    return bytes;
}

std::vector<EarlierCurve> EarlierRuns::Earlier(TQuantity quantity, std::int32_t z, std::span<const long double> shown,
                                               long double shownXMax) const
{
    const auto isShown = [&](const Run &r) { return r.Of(quantity).Matches(shown, shownXMax); };
    for (auto it = FRuns.rbegin(); it != FRuns.rend(); ++it)
        if (isShown(*it)) {
            z = it->z;
            break;
        }
    std::vector<EarlierCurve> picked;
    // The pointers reach into FRuns: they hold only until the next Add or Clear.
    for (auto it = FRuns.rbegin(); it != FRuns.rend() && picked.size() < kShown; ++it)
        if (it->z == z && !isShown(*it))
            picked.push_back({&it->Of(quantity), &it->label});
    std::reverse(picked.begin(), picked.end());
    return picked;
}

} // namespace model
