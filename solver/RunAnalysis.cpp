#include "RunAnalysis.h"
#include "Maxima.h"

#include <cstring>

namespace solver {

namespace {

int SignOf(long double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// A normal number's sign is its sign bit; only the rare rest (zeros,
// denormals, infinities, NaN, unsupported formats) goes through the FPU.
int SignOf(const long double *p)
{
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, p, 8);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char *>(p) + 8, 2);
    const unsigned exponent = signExponent & 0x7FFFU;
    if (exponent != 0 && exponent != 0x7FFF && (significand >> 63) != 0)
        return (signExponent & 0x8000) != 0 ? -1 : 1;
    return SignOf(*p);
}

} // namespace

// One pass over both arrays: a run of 10^6 steps is 32 MB of samples, and
// reading them is what the analysis costs. The order keys sort out W's
// candidates for the largest value and for the maxima; the strict
// comparisons decide, as NextMaximum does.
RunAnalysis AnalyseRun(std::span<const long double> w, std::span<const long double> psi, long double xmax)
{
    RunAnalysis a;
    if (psi.size() < 2 || w.size() != psi.size())
        return a;
    const auto n = static_cast<std::int32_t>(psi.size() - 1);
    const long double *wv = w.data();
    const long double *pv = psi.data();

    long double wMax = 0;
    std::uint64_t wMaxKey = OrderKey(&wMax);
    std::uint64_t left = 0;
    std::uint64_t here = OrderKey(wv);
    if (here >= wMaxKey && wv[0] > wMax) {
        wMax = wv[0];
        wMaxKey = here;
    }
    int side = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        const int s = SignOf(pv + i);
        if (s != 0) {
            if (side != 0 && s != side)
                ++a.nodes;
            side = s;
        }

        const std::uint64_t right = OrderKey(wv + i);
        if (right >= wMaxKey && wv[i] > wMax) {
            wMax = wv[i];
            wMaxKey = right;
        }
        // Sample i - 1 has both neighbours now.
        const std::int32_t m = i - 1;
        if (m >= 2 && m <= n - 2 && here >= left && here >= right && wv[m] > wv[m - 1] && wv[m] > wv[m + 1]) {
            if (a.maximaPm.size() < kKeptMaxima)
                a.maximaPm.push_back(MaximumRadiusPm(m, n, xmax));
            ++a.maximaCount;
        }
        left = here;
        here = right;
    }
    a.endSign = SignOf(psi.back());

    a.wEnd = w.back();
    a.wEndRatio = wMax > 0 ? a.wEnd / wMax : 0;
    if (a.wEndRatio >= kRunawayRatio && a.endSign != 0)
        a.ending = a.endSign > 0 ? TEnding::RunsAwayUp : TEnding::RunsAwayDown;
    return a;
}

} // namespace solver
