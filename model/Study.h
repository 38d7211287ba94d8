// The convergence study of one bracket as a job of the model: it runs on a
// thread of its own, counts its progress, can be cancelled, and hands its
// rows back on the owner's thread, where its end is one notice.
#pragma once

#include "TrialLog.h"

#include <solver/ConvergenceStudy.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace model {

// Has the owner's thread call a function soon, in the order posted; called
// from the study's thread. The window gives one on its event loop.
using PostToOwner = std::function<void(std::function<void()>)>;

// What the study's status line says: nothing yet, running, the last one's
// end, or a start refused because the lower run's values do not read back.
enum class TStudyStatus { None, Running, Done, Cancelled, Unreadable };

enum class TStudyStart { Started, Refused, Unreadable };

struct StudyResult {
    Bracket bracket;
    solver::StudyInput input;
    std::vector<solver::StudyRow> rows;
    long double exact = 0;       // eV: the level of the bracket's state
    std::int64_t elapsedMs = 0;  // from the start to the last row
};

// The same bracket of the log: element, states and both energies.
bool SameBracket(const Bracket &a, const Bracket &b);

// The range, start values and energies of a bracket's study: those of its
// lower-energy run (the newest entry of that element at that energy). None
// when that run's values do not read back by the number-entry rule.
std::optional<solver::StudyInput> StudyInputFor(const Bracket &bracket, const std::vector<TrialEntry> &entries);

class Study {
public:
    // ended is the owner's notice, called on its thread after each start and
    // each end.
    explicit Study(std::function<void()> ended);
    // Cancels a running study and waits for its thread.
    ~Study();
    Study(const Study &) = delete;
    Study &operator=(const Study &) = delete;

    // Set before the first Start; a study's thread only posts its end.
    void SetPost(PostToOwner post);

    // Studies bracket, which must hold one state, with the range and start
    // values of its lower run in entries. Refused (nothing changes) while
    // one runs, for several states or without a post; Unreadable when the
    // lower run's values do not read back (the last result stays).
    TStudyStart Start(const Bracket &bracket, const std::vector<TrialEntry> &entries);
    // The running study stops soon; its end comes as Cancelled, and every
    // finished study stays.
    void Cancel();
    // The log is cleared: the finished studies go, a running one is
    // cancelled.
    void Forget();
    // A kept lesson goes on: its studies, oldest first, replace the
    // finished ones, as though each had just ended. A result whose bracket
    // is none of entries' any more goes. Refused (false, nothing changes)
    // while one runs; else one notice.
    bool Restore(std::vector<StudyResult> results, const std::vector<TrialEntry> &entries);

    TStudyStatus Status() const { return FStatus; }
    bool Running() const { return FStatus == TStudyStatus::Running; }
    // The bracket under study while one runs.
    const std::optional<Bracket> &Studied() const { return FStudied; }
    // The bracket of the last start, whatever became of it; what Status
    // speaks of.
    const std::optional<Bracket> &LastStarted() const { return FLastStarted; }
    // Per mille of the steps: below 1000 while running; after a cancel 0,
    // otherwise 1000 while a finished study is kept and 0 without any.
    int Progress() const;
    // The last completed study; a cancel leaves it.
    const std::optional<StudyResult> &Result() const { return FResult; }
    // The last completed study of bracket, kept until Forget; none when it
    // has none.
    const StudyResult *ResultOf(const Bracket &bracket) const;
    // Every finished study kept, oldest first: the last is Result.
    const std::vector<StudyResult> &Kept() const { return FKept; }

private:
    struct Outcome {
        std::uint64_t run;
        std::optional<std::vector<solver::StudyRow>> rows;
        std::int64_t elapsedMs;
    };
    // On the owner's thread, when the study's thread has posted its end.
    void Collect();

    std::function<void()> FEnded;
    PostToOwner FPost;
    TStudyStatus FStatus = TStudyStatus::None;
    std::optional<Bracket> FStudied, FLastStarted;
    solver::StudyInput FInput;
    std::optional<StudyResult> FResult;
    std::vector<StudyResult> FKept; // one per bracket
    std::uint64_t FRun = 0;
    std::int64_t FEstimate = 1;
    std::atomic<std::int64_t> FStepsDone{0};
    // What a posted end reaches: this study while it lives, read and
    // cleared on the owner's thread only.
    std::shared_ptr<Study *> FSelf;
    // The study's thread hands its outcome over here.
    std::mutex FOutcomeLock;
    std::optional<Outcome> FOutcome;
    std::jthread FThread; // last: stopped and joined first
};

} // namespace model
