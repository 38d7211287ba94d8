#include "RunAnalysis.h"
#include "Maxima.h"

namespace solver {

namespace {

int SignOf(long double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

} // namespace

RunAnalysis AnalyseRun(std::span<const long double> w, std::span<const long double> psi, long double xmax)
{
    RunAnalysis a;
    if (psi.size() < 2 || w.size() != psi.size())
        return a;
    const auto n = static_cast<std::int32_t>(psi.size() - 1);

    int side = 0;
    for (std::size_t i = 1; i < psi.size(); ++i) {
        const int s = SignOf(psi[i]);
        if (s == 0)
            continue;
        if (side != 0 && s != side)
            ++a.nodes;
        side = s;
    }
    a.endSign = SignOf(psi.back());

    long double wMax = 0;
    for (const long double v : w)
        if (v > wMax)
            wMax = v;
    a.wEnd = w.back();
    a.wEndRatio = wMax > 0 ? a.wEnd / wMax : 0;
    if (a.wEndRatio >= kRunawayRatio && a.endSign != 0)
        a.ending = a.endSign > 0 ? TEnding::RunsAwayUp : TEnding::RunsAwayDown;

    for (std::int32_t i = NextMaximum(w, 2); i != kNoMaximum; i = NextMaximum(w, i + 1)) {
        if (a.maximaPm.size() < kKeptMaxima)
            a.maximaPm.push_back(MaximumRadiusPm(i, n, xmax));
        ++a.maximaCount;
    }
    return a;
}

} // namespace solver
