// The state of the calculation, apart from any window: the inputs of the
// last command with the texts the fields show, both sample arrays and plot
// windows, the analysis of the last run, the trial log and the earlier
// runs' sketches, and the commands on them. Views subscribe to one change
// notice and read what they show from here.
#pragma once

#include "EarlierRuns.h"
#include "Evaluation.h"
#include "TrialLog.h"
#include "LatestRun.h"
#include "ViewOptions.h"

#include <rtl/SampleBuffer.h>
#include <rtl/SysUtils.h>
#include <solver/Integrator.h>
#include <solver/RunAnalysis.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace model {

// The element names, index z - 1, as the selection lists them.
inline constexpr std::array<const char *, 5> kElementNames{"H", "He +", "Li 2+", "Be 3+", "B 4+"};
std::string ElementName(std::int32_t z);

// The inputs a command can reject. The window says which text each stands
// for; the model carries only the field.
enum class TField { Energy, Range, Psi0, Dpsi0, Steps };

class InputError : public rtl::Exception {
public:
    explicit InputError(TField field);
    TField Field() const { return FField; }

private:
    TField FField;
};

// The number-entry rule: trims text, makes every "." a ",", and reads it
// with the regional separator. text is left normalised, also when it is no
// number; then InputError(field) is raised.
long double ReadNumber(std::string &text, TField field);

// Numbers in the units the commands use, texts as the fields show them.
struct Inputs {
    std::int32_t z = 1;
    long double energy = 0; // eV
    std::string energyText;
    long double xmax = 0;  // m
    std::string rangeText; // pm
    long double psi0 = 0;
    std::string psi0Text;
    long double dpsi0 = 0;
    std::string dpsi0Text;
    std::int32_t steps = 100000;

    // The text of a number field; none for the step count.
    const std::string &Text(TField field) const;
};

// What the student entered for a command, as the fields hold it.
struct CommandInput {
    std::string energyText, rangeText, psi0Text, dpsi0Text;
    std::int32_t steps = 100000;
};

// The window's side of a running command: what it shows at the moments the
// command reaches them, in that order. A fault raised here ends the command
// as one of its own would; nothing here is read back.
class CommandView {
public:
    virtual ~CommandView() = default;
    // A number field's normalised text, written back by the number-entry
    // rule (the range's also when it is then rejected).
    virtual void FieldRead(TField field, const std::string &text) = 0;
    // "automatisch": step count, range text and start values are estimated
    // and the W window's x range is set; the run has not started.
    virtual void Estimated(const Inputs &inputs) = 0;
    // The run is in the arrays and windows, not yet logged.
    virtual void Ran(TTrialCommand command) = 0;
};

struct RunState;

// A plot's world window.
struct PlotWindow {
    long double xMin = -1, xMax = 1, yMin = -1, yMax = 1;
    bool operator==(const PlotWindow &) const = default;
};

// What "Übernehmen" writes back into the fields: everything the entry's
// run used, so that "manuell" repeats it.
struct TakenOver {
    std::int32_t z = 1;
    std::string energyText, rangeText, psi0Text, dpsi0Text;
    std::int32_t steps = 0;
};

// The range of the entry taken over last, to the bit, with its text.
struct TakenOverRange {
    std::string text;
    long double xmax;
};

// What a command changed, sent once at its end. Run: samples or windows;
// Log: the trial log and the sketches; Inputs: the texts the fields show;
// Evaluation: a study's progress or result; Options: the view options;
// Preview: the run is a preview of turning the energy, not logged.
enum class TChange : unsigned { Run = 1, Log = 2, Inputs = 4, Evaluation = 8, Options = 16, Preview = 32 };
inline constexpr unsigned operator|(TChange a, TChange b) { return static_cast<unsigned>(a) | static_cast<unsigned>(b); }
inline constexpr unsigned operator|(unsigned a, TChange b) { return a | static_cast<unsigned>(b); }
inline constexpr bool Has(unsigned changes, TChange c) { return (changes & static_cast<unsigned>(c)) != 0; }

class Calculation {
public:
    // As a new plot: 100000 zero samples, windows -1 to 1.
    Calculation();

    // The commands, each whole, with one notice at its end (also when it
    // fails, for what it changed before). Both run the selected element.
    // Automatic: energy, the estimate of range, step count and start values,
    // the start values read back from their texts, the run. Manual: the run
    // with the typed range (pm), start values and step count. Both log the
    // run when it has been shown. Rejected input raises InputError.
    void Automatic(const CommandInput &input, CommandView &view);
    void Manual(const CommandInput &input, CommandView &view);
    // The same without a window.
    void Automatic(std::string energyText);
    void Manual(const CommandInput &input);

    // The element the commands run, 1 to 5.
    std::int32_t Element() const { return FElement; }
    void SelectElement(std::int32_t z);

    // Both windows' top, from the "Wmax in %" value.
    void SetYMax(long double yMax);

    // The fields of log entry number, or none; selects its element. Its
    // range text stands for the entry's range to the bit until
    // ForgetTakenOverRange: an estimated range read back from its text can
    // be another real.
    std::optional<TakenOver> TakeOver(std::int32_t number);
    void ForgetTakenOverRange() { FTakenOverRange.reset(); }
    void ClearLog();

    // Analyses, logs and sketches the run the arrays hold, as a command's
    // last step does; for measuring that step alone.
    const TrialEntry &Record(TTrialCommand command);

    // Turning the energy live. The run the last command ("automatisch"
    // unless it was "manuell") would make with input, computed away from
    // the caller's thread when a post is set: of a burst only the newest
    // waits. Shown through view, on the caller's thread, with one notice
    // (Run, Inputs, Preview); not logged. A fault is raised there, once:
    // the previews still on their way are dropped.
    void Preview(const CommandInput &input, CommandView &view);
    // The energy rests: the newest preview becomes an entry, as its command
    // would have made it, as soon as it is shown; nothing when it is the
    // newest entry already.
    void Settle();
    // Hands a job's result to the thread that asked for it; without one,
    // previews run at once. Empty: waits for the running preview to end.
    using Post = std::function<void(std::function<void()>)>;
    void SetPost(Post post);
    TTrialCommand LastCommand() const { return FLastCommand; }

    // The view options; a change is one command with one notice.
    const ViewOptions &Options() const { return FOptions; }
    void SetOptions(const ViewOptions &options);

    const Inputs &LastInputs() const { return FInputs; }
    const rtl::SampleBuffer &Samples(TQuantity q) const { return q == TQuantity::Psi ? FPsi : FProbability; }
    const PlotWindow &Window(TQuantity q) const { return q == TQuantity::Psi ? FPsiWindow : FProbabilityWindow; }
    // Of the last recorded run; none before the first.
    const std::optional<solver::RunAnalysis> &LastAnalysis() const { return FAnalysis; }
    const TrialLog &Log() const { return FLog; }
    const EarlierRuns &Earlier() const { return FEarlier; }
    // The earlier curves to show under quantity's current curve; z is the
    // element selected, for a curve that is none of the kept ones.
    std::vector<EarlierCurve> EarlierCurves(TQuantity quantity, std::int32_t z) const;

    // Called after each change with what changed (TChange bits).
    using Listener = std::function<void(unsigned changes)>;
    // Views subscribe through a const model: listening changes nothing.
    int Subscribe(Listener listener) const;
    void Unsubscribe(int id) const;

    ~Calculation();
    Calculation(const Calculation &) = delete;
    Calculation &operator=(const Calculation &) = delete;
    // The evaluation of the tries and its convergence study, whose start
    // and end are each one notice Evaluation.
    model::Evaluation &Evaluation() { return FEvaluation; }
    const model::Evaluation &Evaluation() const { return FEvaluation; }

private:
    struct PreviewJob;
    void Notify(unsigned changes);
    // changes collects what the command's notice will say.
    void RunCommand(const std::function<void()> &steps);
    void RunClicked(TTrialCommand command, const CommandInput &input, CommandView &view);
    RunState State();
    const TrialEntry &RecordRun(TTrialCommand command, const solver::RunAnalysis *analysis = nullptr);
    void ShowPreview(PreviewJob &job, CommandView &view);
    void LogPreview();
    unsigned FChanges = 0;
    std::int32_t FElement = 1;
    TTrialCommand FLastCommand = TTrialCommand::Automatic;
    // Previews: numbered as asked for; a command that is no preview makes
    // those on their way stale (another epoch).
    Post FPost;
    std::unique_ptr<LatestRun> FRunner;
    std::uint64_t FEpoch = 0, FLastPreview = 0, FShownPreview = 0;
    std::optional<TTrialCommand> FUnloggedPreview; // what the arrays hold
    std::optional<solver::RunAnalysis> FPreviewAnalysis;
    bool FSettlePending = false;
    std::vector<std::unique_ptr<rtl::SampleBuffer>> FSpare;

    Inputs FInputs;
    long double FB = 0; // the estimate's b, for the start values
    std::optional<TakenOverRange> FTakenOverRange;
    rtl::SampleBuffer FProbability{100000};
    rtl::SampleBuffer FPsi{100000};
    PlotWindow FProbabilityWindow, FPsiWindow;
    std::optional<solver::RunAnalysis> FAnalysis;
    TrialLog FLog;
    EarlierRuns FEarlier;
    ViewOptions FOptions;
    mutable std::vector<std::pair<int, Listener>> FListeners;
    mutable int FNextListener = 1;
    // Last, so it goes first: its study's thread stops before the rest.
    model::Evaluation FEvaluation{*this, [this] { Notify(static_cast<unsigned>(TChange::Evaluation)); }};
};

} // namespace model
