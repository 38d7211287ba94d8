#include "ConvergenceStudy.h"
#include "Constants.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace solver {

namespace {

// Steps between two looks at the stop request.
constexpr std::int32_t kStopCheckSteps = 1 << 14;

int SignOf(long double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

bool NarrowEnough(long double lo, long double hi, std::int32_t halvings)
{
    return halvings >= kStudyMostHalvings || hi - lo < kStudyTolerance * std::fabs((lo + hi) / 2);
}

RunInput At(const RunInput &base, long double energy)
{
    RunInput in = base;
    in.energyEv = energy;
    return in;
}

// A node of the bisection tree below an interval: its midpoint and, once
// run, the sign of psi at the end there (nullopt: the run overflowed).
struct Node {
    long double lo, hi, mid;
    std::optional<int> sign;
};

} // namespace

std::optional<long double> EndPsi(const RunInput &in, std::stop_token stop)
{
    // Integrate's steps without samples.
    const std::int32_t n = in.steps;
    const long double eJ = in.energyEv * kElementaryCharge;
    const long double dr = in.xmax / static_cast<long double>(n);
    const long double z = static_cast<long double>(in.z);
    long double psi = in.psi0;
    long double dpsi = in.dpsi0;
    long double r = 0;
    for (std::int32_t i = 1; i <= n;) {
        const std::int32_t end = std::min(n, i + (kStopCheckSteps - 1));
        for (; i <= end; ++i) {
            Step(r, psi, dpsi, dr, z, eJ);
        }
        if (stop.stop_requested())
            throw StudyCancelled();
        long double w = psi * r;
        w = w * w;
        if (!(w <= __LDBL_MAX__))
            return std::nullopt;
    }
    return psi;
}

StudyRow Bisect(const RunInput &base, long double lower, long double upper, std::stop_token stop, int levelsAtOnce,
                std::atomic<std::int64_t> *stepsDone)
{
    StudyRow row;
    row.steps = base.steps;
    row.xmax = base.xmax;
    const int levels = std::clamp(levelsAtOnce, 1, 6);
    const auto count = [&](std::int64_t runs) {
        if (stepsDone)
            stepsDone->fetch_add(runs * base.steps, std::memory_order_relaxed);
    };
    const auto signAt = [&](long double e) -> std::optional<int> {
        const std::optional<long double> psi = EndPsi(At(base, e), stop);
        if (!psi)
            return std::nullopt;
        return SignOf(*psi);
    };

    // Runs every node, one on this thread and the rest on their own.
    const auto runAll = [&](std::vector<Node> &nodes) {
        std::vector<std::exception_ptr> faults(nodes.size());
        {
            std::vector<std::jthread> helpers;
            helpers.reserve(nodes.size());
            for (std::size_t k = 1; k < nodes.size(); ++k)
                helpers.emplace_back([&, k] {
                    try {
                        nodes[k].sign = signAt(nodes[k].mid);
                    } catch (...) {
                        faults[k] = std::current_exception();
                    }
                });
            try {
                nodes[0].sign = signAt(nodes[0].mid);
            } catch (...) {
                faults[0] = std::current_exception();
            }
        }
        for (const std::exception_ptr &f : faults)
            if (f)
                std::rethrow_exception(f);
    };

    long double lo = lower, hi = upper;
    std::vector<Node> ends{{lo, lo, lo, {}}, {hi, hi, hi, {}}};
    if (levels > 1)
        runAll(ends);
    else
        for (Node &e : ends)
            e.sign = signAt(e.mid);
    count(2);
    if (!ends[0].sign || !ends[1].sign || *ends[0].sign == 0 || *ends[1].sign == 0 ||
        *ends[0].sign == *ends[1].sign)
        return row;
    const int loSign = *ends[0].sign;

    std::int32_t halvings = 0;
    while (!NarrowEnough(lo, hi, halvings)) {
        // The tree below [lo, hi], level by level, as far as bisection could
        // still go: node k has its children at 2k + 1 and 2k + 2.
        std::vector<Node> tree;
        tree.push_back({lo, hi, (lo + hi) / 2, {}});
        for (std::size_t first = 0, level = 1; level < static_cast<std::size_t>(levels); ++level) {
            const std::size_t last = tree.size();
            bool grew = false;
            for (std::size_t k = first; k < last; ++k) {
                const Node parent = tree[k];
                const std::int32_t depth = halvings + static_cast<std::int32_t>(level);
                for (const auto &[a, b] : {std::pair{parent.lo, parent.mid}, std::pair{parent.mid, parent.hi}}) {
                    if (!NarrowEnough(a, b, depth))
                        grew = true;
                    tree.push_back({a, b, (a + b) / 2, {}});
                }
            }
            first = last;
            if (!grew) {
                tree.resize(last);
                break;
            }
        }
        if (tree.size() > 1)
            runAll(tree);
        else
            tree[0].sign = signAt(tree[0].mid);

        // Down the tree as one halving after the other.
        std::size_t k = 0;
        std::int64_t used = 0;
        while (k < tree.size() && !NarrowEnough(lo, hi, halvings)) {
            const Node &node = tree[k];
            ++used;
            if (!node.sign) {
                count(used);
                return row;
            }
            ++halvings;
            if (*node.sign == 0) {
                lo = hi = node.mid;
                break;
            }
            if (*node.sign == loSign) {
                lo = node.mid;
                k = 2 * k + 2;
            } else {
                hi = node.mid;
                k = 2 * k + 1;
            }
        }
        count(used);
        if (lo == hi)
            break;
    }
    row.found = true;
    row.energy = (lo + hi) / 2;
    row.halvings = halvings;
    return row;
}

namespace {

std::vector<RunInput> StudyRuns(const StudyInput &in)
{
    std::vector<RunInput> runs;
    for (const long double xmax : {in.xmax, 2 * in.xmax})
        for (const std::int32_t n : kStudySteps)
            runs.push_back({in.lower, xmax, in.z, n, in.psi0, in.dpsi0});
    return runs;
}

} // namespace

StudyPlan PlanStudy(unsigned cores)
{
    cores = std::max(1U, cores);
    // Two bisections of 10^6 steps, each on 2^L - 1 threads, and one more
    // thread for the rest, as long as the cores hold them.
    int levels = 1;
    while (levels < 6 && 2 * ((1U << (levels + 1)) - 1) + 1 <= cores)
        ++levels;
    const int helpers = 2 * ((1 << levels) - 2);
    const int workers = std::max(1, static_cast<int>(cores) - helpers);
    return {std::min(workers, 2 * static_cast<int>(std::size(kStudySteps))), levels};
}

std::int64_t StudyStepsEstimate(const StudyInput &in)
{
    const long double middle = std::fabs((in.lower + in.upper) / 2);
    const long double width = std::fabs(in.upper - in.lower);
    long double halvings = 1;
    if (middle > 0 && width > 0)
        halvings = std::clamp(std::ceil(std::log2(width / (kStudyTolerance * middle))), 1.0L,
                              static_cast<long double>(kStudyMostHalvings));
    std::int64_t total = 0;
    for (const RunInput &r : StudyRuns(in))
        total += (static_cast<std::int64_t>(halvings) + 2) * r.steps;
    return total;
}

std::optional<std::vector<StudyRow>> RunStudy(const StudyInput &in, std::stop_token stop, StudyOptions options,
                                              std::atomic<std::int64_t> *progress)
{
    const std::vector<RunInput> runs = StudyRuns(in);
    std::vector<StudyRow> rows(runs.size());
    try {
        if (!options.parallel) {
            for (std::size_t k = 0; k < runs.size(); ++k)
                rows[k] = Bisect(runs[k], in.lower, in.upper, stop, 1, progress);
        } else {
            // The longest runs first: their rounds one after the other are
            // the study's critical path; the workers that are left take the
            // shorter runs meanwhile, longest first.
            std::vector<std::size_t> order(runs.size());
            for (std::size_t k = 0; k < order.size(); ++k)
                order[k] = k;
            std::stable_sort(order.begin(), order.end(),
                             [&](std::size_t a, std::size_t b) { return runs[a].steps > runs[b].steps; });
            const StudyPlan plan = PlanStudy(std::thread::hardware_concurrency());
            const std::int32_t longest = runs[order.front()].steps;
            std::vector<std::exception_ptr> faults(runs.size());
            std::atomic<std::size_t> next{0};
            {
                std::vector<std::jthread> workers;
                workers.reserve(static_cast<std::size_t>(plan.workers));
                for (int t = 0; t < plan.workers; ++t)
                    workers.emplace_back([&] {
                        for (std::size_t i = next++; i < order.size(); i = next++) {
                            const std::size_t k = order[i];
                            try {
                                rows[k] = Bisect(runs[k], in.lower, in.upper, stop,
                                                 runs[k].steps == longest ? plan.longestLevels : 1, progress);
                            } catch (...) {
                                faults[k] = std::current_exception();
                            }
                        }
                    });
            }
            for (const std::exception_ptr &f : faults)
                if (f)
                    std::rethrow_exception(f);
        }
    } catch (const StudyCancelled &) {
        return std::nullopt;
    }
    if (stop.stop_requested())
        return std::nullopt;
    return rows;
}

} // namespace solver
