/*
 * Runs a bracket's convergence study on its own thread and keeps the finished results, one per
 * bracket. Start takes its input from the log and launches the thread, which stores an Outcome
 * under FOutcomeLock and then posts. Collect, on the owner's thread, joins it and turns the
 * outcome into a result or a cancel. Status, results and FThread belong to the owner's thread; the
 * study's thread shares only FStepsDone and FOutcome with it.
 */
#include "Study.h"

#include "Calculation.h"

#include <solver/ExactStates.h>

#include <algorithm>
#include <chrono>

namespace model {

bool SameBracket(const Bracket &a, const Bracket &b)
{
    return a.z == b.z && a.nodes == b.nodes && a.count == b.count && a.lower == b.lower && a.upper == b.upper;
}

std::optional<solver::StudyInput> StudyInputFor(const Bracket &b, const std::vector<TrialEntry> &entries)
{
    const TrialEntry *lower = nullptr;
    // The energies are compared exactly, so the bracket's ends must be the log's own values. Of
    // several runs at that energy the highest number wins.
    for (const TrialEntry &e : entries)
        if (e.z == b.z && e.energy == b.lower && (!lower || e.number > lower->number))
            lower = &e;
    if (!lower)
        return std::nullopt;
    solver::StudyInput in;
    in.z = b.z;
    in.lower = b.lower;
    in.upper = b.upper;
    try {
        std::string psi0 = lower->psi0Text, dpsi0 = lower->dpsi0Text;
        in.psi0 = ReadNumber(psi0, TField::Psi0);
        in.dpsi0 = ReadNumber(dpsi0, TField::Dpsi0);
    } catch (const InputError &) {
        return std::nullopt;
    }
    in.xmax = lower->xmax; // as integrated, to the bit
    // Written this way round so that a NaN range is turned down as well.
    if (!(in.xmax > 0))
        return std::nullopt;
    return in;
}

Study::Study(std::function<void()> ended) : FEnded(std::move(ended)), FSelf(std::make_shared<Study *>(this)) {}

Study::~Study()
{
    // An end posted from now on finds no study.
    *FSelf = nullptr;
    // Asked to stop before the join, which would otherwise last until the whole study is done. The
    // join also keeps the members the thread writes to alive until it has ended.
    FThread.request_stop();
    if (FThread.joinable())
        FThread.join();
}

void Study::SetPost(PostToOwner post) { FPost = std::move(post); }

TStudyStart Study::Start(const Bracket &bracket, const std::vector<TrialEntry> &entries)
{
    if (Running() || bracket.count != 1 || !FPost)
        return TStudyStart::Refused;
    const std::optional<solver::StudyInput> input = StudyInputFor(bracket, entries);
    // Set before the input is checked, so that an Unreadable status has its bracket too.
    FLastStarted = bracket;
    if (!input) {
        FStatus = TStudyStatus::Unreadable;
        FEnded();
        return TStudyStart::Unreadable;
    }
    // The last study's thread has posted its end and been joined.
    FStatus = TStudyStatus::Running;
    FStudied = bracket;
    FInput = *input;
    FStepsDone = 0;
    // At least 1, because Progress() divides by it.
    FEstimate = std::max<std::int64_t>(1, solver::StudyStepsEstimate(*input));
    // Numbers the studies, so Collect can tell an outcome of this one from an earlier one's.
    const std::uint64_t run = ++FRun;
    const auto started = std::chrono::steady_clock::now();
    FThread = std::jthread([this, in = *input, run, started, post = FPost, self = FSelf](std::stop_token stop) {
        std::optional<std::vector<solver::StudyRow>> rows;
        try {
            rows = solver::RunStudy(in, stop, {}, &FStepsDone);
        } catch (...) {
            // A fault inside a run ends the study as a cancel does: no rows.
        }
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        {
            const std::lock_guard lock(FOutcomeLock);
            FOutcome = Outcome{run, std::move(rows), elapsed.count()};
        }
        // Posted after the outcome is stored, so Collect finds it there. The function holds only
        // self, not this: it may be called when the study is already gone.
        post([self] {
            if (*self)
                (*self)->Collect();
        });
    });
    FEnded();
    return TStudyStart::Started;
}

// Only asks: the status stays Running, and Start refuses, until Collect has taken the end.
void Study::Cancel()
{
    if (Running())
        FThread.request_stop();
}

void Study::Forget()
{
    Cancel();
    FResult.reset();
    FKept.clear();
    FLastStarted.reset();
}

bool Study::Restore(std::vector<StudyResult> results, const std::vector<TrialEntry> &entries)
{
    if (Running())
        return false;
    const std::vector<Bracket> brackets = FindBrackets(entries);
    std::vector<StudyResult> kept;
    for (StudyResult &r : results) {
        const auto b = std::find_if(brackets.begin(), brackets.end(),
                                    [&r](const Bracket &x) { return SameBracket(x, r.bracket); });
        if (b == brackets.end())
            continue;
        // The log's own words for it; the study ran on the bracket's ends.
        r.bracket = *b;
        r.input.z = b->z;
        r.input.lower = b->lower;
        r.input.upper = b->upper;
        // Of two results for the same bracket the later one stays and takes the later place.
        std::erase_if(kept, [&r](const StudyResult &k) { return SameBracket(k.bracket, r.bracket); });
        kept.push_back(std::move(r));
    }
    FKept = std::move(kept);
    if (FKept.empty()) {
        FResult.reset();
        FLastStarted.reset();
        FStatus = TStudyStatus::None;
    } else {
        FResult = FKept.back();
        FLastStarted = FResult->bracket;
        FStatus = TStudyStatus::Done;
    }
    FEnded();
    return true;
}

const StudyResult *Study::ResultOf(const Bracket &bracket) const
{
    for (const StudyResult &r : FKept)
        if (SameBracket(r.bracket, bracket))
            return &r;
    return nullptr;
}

// 500 of an estimated 2000 steps give 250. The cap at 999 holds even when the steps done exceed
// the estimate, so 1000 is left to a finished study.
int Study::Progress() const
{
    if (!Running())
        return FResult && FStatus != TStudyStatus::Cancelled ? 1000 : 0;
    const std::int64_t done = FStepsDone.load(std::memory_order_relaxed);
    return static_cast<int>(std::min<std::int64_t>(999, done * 1000 / FEstimate));
}

void Study::Collect()
{
    std::optional<Outcome> outcome;
    {
        const std::lock_guard lock(FOutcomeLock);
        outcome.swap(FOutcome);
    }
    if (!outcome || outcome->run != FRun || !Running())
        return;
    // Joined here so that FThread is free for the next Start.
    if (FThread.joinable())
        FThread.join(); // it has nothing left to do but return
    if (outcome->rows) {
        FResult = StudyResult{*FStudied, FInput, std::move(*outcome->rows),
                              solver::ExactLevel(FStudied->z, FStudied->nodes + 1), outcome->elapsedMs};
        // The older result of this bracket goes before the new one is appended: one per bracket,
        // and the last kept is FResult.
        std::erase_if(FKept, [this](const StudyResult &r) { return SameBracket(r.bracket, *FStudied); });
        FKept.push_back(*FResult);
        FStatus = TStudyStatus::Done;
    } else {
        FStatus = TStudyStatus::Cancelled;
    }
    // Cleared only now, as the result above is built from it, and before the notice, so that the
    // owner sees the final state.
    FStudied.reset();
    FEnded();
}

} // namespace model
