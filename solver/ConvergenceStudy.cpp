/*
 * Finds, for several step counts and two ranges, the energy at which psi's end value changes sign.
 * RunStudy gives each run a RowBisection, which alternates between handing out energies and taking
 * their results, and moves its bracket only once a batch is complete. EndPsi integrates one energy
 * on its own copy of the input, so BisectAll calls it unlocked while one mutex guards the
 * bisections, the job list and the first error. Cancellation travels as an exception from EndPsi
 * up to RunStudy.
 */
#include "ConvergenceStudy.h"
#include "Constants.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>

namespace solver {

namespace {

// Steps between two looks at the stop request.
constexpr std::int32_t kStopCheckSteps = 1 << 14;

int SignOf(long double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The width is measured against the bracket's middle: from -14 to -13 eV the limit is about
// 1.35e-11, reached after 37 halvings (2^-37 = 7.3e-12). The cap on halvings ends a bracket that
// closes in on 0, where the relative limit shrinks along with the width. lo must be the smaller
// end, since a negative width passes at once.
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

} // namespace

// Works in blocks of 16384 steps and looks at the stop request and for overflow only between them:
// 62 looks for 1000000 steps, a single one for 1000. Throws StudyCancelled when stopped.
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
        // Written as a negation so that NaN, for which every comparison is false, counts as
        // overflow too.
        if (!(w <= __LDBL_MAX__))
            return std::nullopt;
    }
    return psi;
}

namespace {

// One bisection as a sequence of runs to be made: it hands out energies,
// takes their psi at the end and descends exactly as one halving after the
// other would, using a result only once bisection reaches its midpoint.
class RowBisection {
public:
    RowBisection(const RunInput &base, long double lower, long double upper)
        : FBase(base), FLower(lower), FUpper(upper), FLo(lower), FHi(upper)
    {
        FRow.steps = base.steps;
        FRow.xmax = base.xmax;
    }

    const RunInput &Base() const { return FBase; }
    bool Done() const { return FDone; }
    bool Waiting() const { return FPending > 0; }
    const StudyRow &Row() const { return FRow; }

    // Runs whose results the descent has used since the last call.
    std::int64_t TakeUsed() { return std::exchange(FUsed, 0); }

    // Up to budget energies to run next; empty only when done or waiting.
    std::vector<long double> Next(int budget)
    {
        std::vector<long double> out;
        if (FDone || FPending > 0)
            return out;
        // At least one energy must go out: with none pending, no Take would follow and the row
        // would never move on.
        budget = std::max(1, budget);
        const auto add = [&](long double e) {
            if (!FPsi.contains(e) && std::find(out.begin(), out.end(), e) == out.end())
                out.push_back(e);
        };
        if (!FEndsKnown) {
            // For -16 to -8 and a budget of 5 this gives -16, -8, -12, -14, -10. With a budget of
            // 1 the ends go out in two calls, as add skips the one already run.
            for (const long double e : {FLower, FUpper})
                if (static_cast<int>(out.size()) < budget)
                    add(e);
            // No guess yet: the tree below the bracket, level by level.
            std::vector<std::tuple<long double, long double, std::int32_t>> open{{FLower, FUpper, 0}};
            // (A bracket of no width at 0 would grow it for ever.)
            const std::size_t most = 2 * static_cast<std::size_t>(budget);
            for (std::size_t k = 0; k < open.size() && k < most && static_cast<int>(out.size()) < budget; ++k) {
                // Copied rather than referenced, because emplace_back below may reallocate the
                // vector.
                const auto [a, b, depth] = open[k];
                if (NarrowEnough(a, b, depth))
                    continue;
                const long double mid = (a + b) / 2;
                add(mid);
                open.emplace_back(a, mid, depth + 1);
                open.emplace_back(mid, b, depth + 1);
            }
        } else {
            // The path towards the secant's root; a midpoint already run
            // shows the way itself.
            const long double fLo = *FPsi.at(FLo), fHi = *FPsi.at(FHi);
            // With psi 3 at -16 and -1 at -8 the guess is -16 + 3/4 * 8 = -10. A budget of 3 then
            // hands out -12, -10 and -11.
            const long double guess = FLo + fLo / (fLo - fHi) * (FHi - FLo);
            long double a = FLo, b = FHi;
            for (std::int32_t depth = FHalvings; static_cast<int>(out.size()) < budget && !NarrowEnough(a, b, depth);
                 ++depth) {
                const long double mid = (a + b) / 2;
                bool lowSide = mid < guess;
                if (const auto known = FPsi.find(mid); known != FPsi.end()) {
                    // Descend will stop at this midpoint, so nothing beyond it could be used.
                    if (!known->second || SignOf(*known->second) == 0)
                        break;
                    lowSide = SignOf(*known->second) == FLoSign;
                } else {
                    add(mid);
                }
                (lowSide ? a : b) = mid;
            }
        }
        // Next returns nothing more until Take has brought this count back to zero.
        FPending = static_cast<int>(out.size());
        return out;
    }

    // psi at the end for an energy handed out (nullopt: the run overflowed).
    void Take(long double energy, std::optional<long double> psi)
    {
        FPsi.emplace(energy, psi);
        if (--FPending == 0)
            Descend();
    }

private:
    std::optional<int> SignAt(long double e) const
    {
        const std::optional<long double> psi = FPsi.at(e);
        if (!psi)
            return std::nullopt;
        return SignOf(*psi);
    }

    // Follows the bisection through the stored results until one is missing or the row is
    // finished. Results off the path stay in the map unused and are not counted in FUsed.
    void Descend()
    {
        if (!FEndsKnown) {
            if (!FPsi.contains(FLower) || !FPsi.contains(FUpper))
                return;
            FEndsKnown = true;
            FUsed += 2;
            const std::optional<int> lo = SignAt(FLower), hi = SignAt(FUpper);
            // Without two opposite signs there is no crossing to bisect; the row ends with found
            // still false.
            if (!lo || !hi || *lo == 0 || *hi == 0 || *lo == *hi) {
                FDone = true;
                return;
            }
            FLoSign = *lo;
        }
        while (!NarrowEnough(FLo, FHi, FHalvings)) {
            // This serves as a map key, so it must be computed exactly as in Next; a midpoint
            // rounded differently would not find its result.
            const long double mid = (FLo + FHi) / 2;
            if (!FPsi.contains(mid))
                return;
            ++FUsed;
            const std::optional<int> sign = SignAt(mid);
            if (!sign) {
                FDone = true;
                return;
            }
            ++FHalvings;
            if (*sign == 0) {
                // psi is exactly zero here, so both ends collapse onto mid and the energy below
                // comes out as mid itself.
                FLo = FHi = mid;
                break;
            }
            (*sign == FLoSign ? FLo : FHi) = mid;
        }
        FDone = true;
        FRow.found = true;
        FRow.energy = (FLo + FHi) / 2;
        FRow.halvings = FHalvings;
    }

    RunInput FBase;
    long double FLower, FUpper;
    long double FLo, FHi;
    std::int32_t FHalvings = 0;
    int FLoSign = 0;
    bool FEndsKnown = false;
    bool FDone = false;
    int FPending = 0;
    std::int64_t FUsed = 0;
    std::map<long double, std::optional<long double>> FPsi;
    StudyRow FRow;
};

// Bisects every base on plan.workers threads (the calling one among them).
// A free worker takes the run of most steps there is; a bisection hands out
// its next batch once its last one is back, so a row's rounds follow one
// another while the other rows fill the gaps.
std::vector<StudyRow> BisectAll(const std::vector<RunInput> &bases, long double lower, long double upper,
                                std::stop_token stop, StudyPlan plan, std::atomic<std::int64_t> *stepsDone)
{
    struct Job {
        std::size_t row;
        long double energy;
    };
    std::vector<RowBisection> rows;
    rows.reserve(bases.size());
    for (const RunInput &b : bases)
        rows.emplace_back(b, lower, upper);

    // Guards rows, jobs, unfinished and fault while the workers run.
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<Job> jobs;
    std::size_t unfinished = rows.size();
    std::exception_ptr fault;

    // With the lock held.
    const auto handOut = [&](std::size_t k) {
        RowBisection &row = rows[k];
        if (stepsDone)
            stepsDone->fetch_add(row.TakeUsed() * row.Base().steps, std::memory_order_relaxed);
        // Reached once per row: handOut is called only with no run of the row pending, and a
        // finished row queues no more.
        if (row.Done()) {
            --unfinished;
            return;
        }
        for (const long double e : row.Next(plan.batch))
            jobs.push_back({k, e});
    };
    const auto work = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return fault || unfinished == 0 || !jobs.empty(); });
            if (fault || unfinished == 0)
                return;
            // Longest first, so that a long run is not left to start when the other workers have
            // run dry. Among equals the one queued first wins.
            const auto pick = std::max_element(jobs.begin(), jobs.end(), [&](const Job &a, const Job &b) {
                return rows[a.row].Base().steps < rows[b.row].Base().steps;
            });
            const Job job = *pick;
            jobs.erase(pick);
            const RunInput in = At(rows[job.row].Base(), job.energy);
            lock.unlock();
            std::optional<long double> psi;
            std::exception_ptr failed;
            try {
                psi = EndPsi(in, stop);
            } catch (...) {
                // An exception leaving a helper thread would end the program, so it is kept and
                // rethrown on the calling thread. The first one is kept; the other workers leave
                // once their current run returns.
                failed = std::current_exception();
            }
            lock.lock();
            if (failed) {
                if (!fault)
                    fault = failed;
                wake.notify_all();
                return;
            }
            rows[job.row].Take(job.energy, psi);
            if (!rows[job.row].Waiting()) {
                handOut(job.row);
                wake.notify_all();
            }
        }
    };

    {
        const std::lock_guard lock(mutex);
        for (std::size_t k = 0; k < rows.size(); ++k)
            handOut(k);
    }
    {
        // The helpers are joined at the end of this block, which is why fault and rows can be read
        // below without the lock. The count starts at 1 because the calling thread works too.
        std::vector<std::jthread> helpers;
        for (int t = 1; t < plan.workers; ++t)
            helpers.emplace_back(work);
        work();
    }
    if (fault)
        std::rethrow_exception(fault);
    std::vector<StudyRow> out;
    for (const RowBisection &row : rows)
        out.push_back(row.Row());
    return out;
}

} // namespace

// lower must lie below upper; the energy in base is ignored, since At replaces it for each run.
StudyRow Bisect(const RunInput &base, long double lower, long double upper, std::stop_token stop, int atOnce,
                std::atomic<std::int64_t> *stepsDone)
{
    if (atOnce > 1)
        return BisectAll({base}, lower, upper, stop, {atOnce, atOnce}, stepsDone).front();
    // One run after the other on this thread: the reference.
    RowBisection row(base, lower, upper);
    // With a budget of 1 each result is taken before the next energy is chosen: first lower, then
    // upper, then one midpoint at a time.
    while (!row.Done()) {
        for (const long double e : row.Next(1))
            row.Take(e, EndPsi(At(base, e), stop));
        if (stepsDone)
            stepsDone->fetch_add(row.TakeUsed() * base.steps, std::memory_order_relaxed);
    }
    return row.Row();
}
namespace {

// The order here is the order of the rows in the result. Doubling xmax at the same step count also
// doubles the step width. in.lower only fills the energy field.
std::vector<RunInput> StudyRuns(const StudyInput &in)
{
    std::vector<RunInput> runs;
    for (const long double xmax : {in.xmax, 2 * in.xmax})
        for (const std::int32_t n : kStudySteps)
            runs.push_back({in.lower, xmax, in.z, n, in.psi0, in.dpsi0});
    return runs;
}

} // namespace

// Eight cores give 8 workers and batches of 3, nine give 9 and 4. A count of 0, which
// hardware_concurrency returns when it cannot tell, gives one worker and a batch of 1.
StudyPlan PlanStudy(unsigned cores)
{
    const int workers = static_cast<int>(std::max(1U, cores));
    return {workers, std::max(1, (workers - 1) / 2)};
}

// For -14 to -13 eV, log2(1 / 1.35e-11) rounds up to 37 halvings; with the two ends that is 39
// runs per row, or 39 * 2222000 = 86658000 steps. Rows that end early take fewer. A zero middle or
// width would break the logarithm and counts as one halving.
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

// progress is only added to, so the caller sets it to zero beforehand. Exceptions other than
// StudyCancelled pass through to the caller.
std::optional<std::vector<StudyRow>> RunStudy(const StudyInput &in, std::stop_token stop, StudyOptions options,
                                              std::atomic<std::int64_t> *progress)
{
    const std::vector<RunInput> runs = StudyRuns(in);
    std::vector<StudyRow> rows;
    try {
        if (!options.parallel) {
            for (const RunInput &run : runs)
                rows.push_back(Bisect(run, in.lower, in.upper, stop, 1, progress));
        } else {
            const StudyPlan plan = PlanStudy(std::thread::hardware_concurrency());
            rows = BisectAll(runs, in.lower, in.upper, stop, plan, progress);
        }
    } catch (const StudyCancelled &) {
        return std::nullopt;
    }
    // A stop that arrives after the last run's final look raises nothing, so it is checked once
    // more before the rows are handed over.
    if (stop.stop_requested())
        return std::nullopt;
    return rows;
}

} // namespace solver
