#include "RunAnalysis.h"
#include "Maxima.h"

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

namespace solver {

namespace {

int SignOf(long double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Only the rare samples that are no normal number (zeros, denormals,
// infinities, NaN, unsupported formats) go through the FPU.
[[gnu::noinline]] int SignOfUnusual(const long double *p) { return SignOf(*p); }

// A normal number's sign is its sign bit.
inline int SignOf(const long double *p)
{
    const rtl::fp::ExtendedBits b = rtl::fp::BitsOf(p);
    if (b.Exponent() - 1 < 0x7FFEU && b.IntegerBit()) [[likely]]
        return b.Negative() ? -1 : 1;
    return SignOfUnusual(p);
}

// Samples lo..hi - 1 of psi (lo >= 1): the sign changes within, and the
// first and last side taken, so that neighbouring parts join; and psi's own
// maxima by NextMaximum's rule, which its plot marks (one pass for both,
// the samples are read once).
struct PsiPart {
    std::int32_t nodes = 0;
    int first = 0, last = 0;
    std::int32_t maximaCount = 0;
    std::array<std::int32_t, kKeptMaxima> firstMaxima{};
};

// A sample's sign and order key from one read of its bytes.
struct Decoded {
    std::uint64_t key;
    int sign;
};

inline Decoded Decode(const long double *p)
{
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, p, 8);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char *>(p) + 8, 2);
    const unsigned exponent = signExponent & 0x7FFFU;
    int sign;
    if (exponent - 1 < 0x7FFEU && (significand >> 63) != 0) [[likely]]
        sign = (signExponent & 0x8000) != 0 ? -1 : 1;
    else
        sign = SignOfUnusual(p);
    return {OrderKey(p), sign};
}

PsiPart ScanPsi(const long double *psi, std::int32_t n, std::int32_t lo, std::int32_t hi)
{
    PsiPart r;
    int side = 0;
    std::uint64_t left = OrderKey(psi + lo - 1);
    Decoded here = Decode(psi + lo);
    std::int32_t count = 0;
    for (std::int32_t i = lo; i < hi; ++i) {
        const int s = here.sign;
        r.nodes += static_cast<std::int32_t>(s != 0 && side != 0 && s != side);
        r.first = r.first != 0 ? r.first : s;
        side = s != 0 ? s : side;
        const Decoded right = i < n ? Decode(psi + i + 1) : Decoded{0, 0};
        if (here.key >= left && here.key >= right.key && i >= 2 && i <= n - 2 && psi[i] > psi[i - 1] &&
            psi[i] > psi[i + 1]) {
            if (count < static_cast<std::int32_t>(kKeptMaxima))
                r.firstMaxima[static_cast<std::size_t>(count)] = i;
            ++count;
        }
        left = here.key;
        here = right;
    }
    r.last = side;
    r.maximaCount = count;
    return r;
}

// Samples lo..hi - 1 of W: the largest (the first of equals, as a running
// "greater than" from 0 finds it) and the maxima by NextMaximum's rule, the
// neighbours read across the part's ends.
struct WPart {
    long double max = 0;
    std::int32_t maximaCount = 0;
    std::array<std::int32_t, kKeptMaxima> firstMaxima{};
};

WPart ScanW(const long double *w, std::int32_t n, std::int32_t lo, std::int32_t hi)
{
    WPart r;
    long double wMax = 0;
    std::uint64_t wMaxKey = OrderKey(&wMax);
    // Keys of samples i - 1 and i: the maximum rule looks at sample i from
    // i - 1 to i + 1.
    std::uint64_t left = lo > 0 ? OrderKey(w + lo - 1) : 0;
    std::uint64_t here = OrderKey(w + lo);
    std::int32_t count = 0;
    for (std::int32_t i = lo; i < hi; ++i) {
        if (here >= wMaxKey && w[i] > wMax) {
            wMax = w[i];
            wMaxKey = here;
        }
        const std::uint64_t right = i < n ? OrderKey(w + i + 1) : 0;
        if (IsMarkedMaximum(w, i, n, left, here, right)) {
            if (count < static_cast<std::int32_t>(kKeptMaxima))
                r.firstMaxima[static_cast<std::size_t>(count)] = i;
            ++count;
        }
        left = here;
        here = right;
    }
    r.max = wMax;
    r.maximaCount = count;
    return r;
}

// A run of 10^6 steps is 32 MB of samples, and reading them is what the
// analysis costs: one core's share of the memory bandwidth takes several ms,
// so large runs are read in parts on several cores.
constexpr std::int32_t kPartSamples = 1 << 16;
constexpr unsigned kMostParts = 8;

unsigned PartCount(std::int32_t n)
{
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    const auto wanted = static_cast<unsigned>(n / kPartSamples);
    return std::clamp(wanted, 1U, std::min(cores, kMostParts));
}

} // namespace

RunAnalysis AnalyseRun(std::span<const long double> w, std::span<const long double> psi, long double xmax)
{
    if (psi.size() < 2 || w.size() != psi.size())
        return {};
    return AnalyseRunInParts(w, psi, xmax, PartCount(static_cast<std::int32_t>(psi.size() - 1)));
}

RunAnalysis AnalyseRunInParts(std::span<const long double> w, std::span<const long double> psi, long double xmax,
                              unsigned parts)
{
    RunAnalysis a;
    if (psi.size() < 2 || w.size() != psi.size())
        return a;
    const auto n = static_cast<std::int32_t>(psi.size() - 1);
    parts = std::clamp(parts, 1U, static_cast<unsigned>(n) + 1);
    // Part k covers samples bounds[k]..bounds[k + 1] - 1 of both arrays;
    // psi's sample 0 is not looked at.
    std::vector<std::int32_t> bounds(parts + 1);
    for (unsigned k = 0; k <= parts; ++k)
        bounds[k] = static_cast<std::int32_t>(std::int64_t{n + 1} * k / parts);
    std::vector<PsiPart> psiParts(parts);
    std::vector<WPart> wParts(parts);
    const auto scan = [&](unsigned k) {
        psiParts[k] = ScanPsi(psi.data(), n, std::max(bounds[k], 1), bounds[k + 1]);
        wParts[k] = ScanW(w.data(), n, bounds[k], bounds[k + 1]);
    };
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(parts - 1);
        for (unsigned k = 1; k < parts; ++k)
            helpers.emplace_back(scan, k);
        scan(0);
    }

    int side = 0;
    long double wMax = 0;
    for (unsigned k = 0; k < parts; ++k) {
        const PsiPart &p = psiParts[k];
        a.nodes += p.nodes + static_cast<std::int32_t>(p.first != 0 && side != 0 && p.first != side);
        side = p.last != 0 ? p.last : side;
        if (wParts[k].max > wMax)
            wMax = wParts[k].max;
        for (std::int32_t j = 0; j < wParts[k].maximaCount; ++j) {
            if (a.maximaPm.size() == kKeptMaxima)
                break;
            a.maximaPm.push_back(MaximumRadiusPm(wParts[k].firstMaxima[static_cast<std::size_t>(j)], n, xmax));
        }
        a.maximaCount += wParts[k].maximaCount;
        for (std::int32_t j = 0; j < p.maximaCount; ++j) {
            if (a.psiMaximaPm.size() == kKeptMaxima)
                break;
            a.psiMaximaPm.push_back(MaximumRadiusPm(p.firstMaxima[static_cast<std::size_t>(j)], n, xmax));
        }
        a.psiMaximaCount += p.maximaCount;
    }
    a.endSign = SignOf(psi.back());
    a.wEnd = w.back();
    a.wEndRatio = wMax > 0 ? a.wEnd / wMax : 0;
    if (a.wEndRatio >= kRunawayRatio && a.endSign != 0)
        a.ending = a.endSign > 0 ? TEnding::RunsAwayUp : TEnding::RunsAwayDown;
    return a;
}

} // namespace solver
