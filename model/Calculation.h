// The state of the calculation, apart from any window: the inputs of the
// last command with the texts the fields show, both sample arrays and plot
// windows, the analysis of the last run, the trial log and the earlier
// runs' sketches, and the commands on them. Views subscribe to one change
// notice and read what they show from here.
#pragma once

#include "EarlierRuns.h"
#include "Evaluation.h"
#include "TrialLog.h"
#include "ViewOptions.h"

#include <rtl/SampleBuffer.h>
#include <rtl/SysUtils.h>
#include <solver/Integrator.h>
#include <solver/RunAnalysis.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace model {

// The element names, index z - 1, as the selection lists them.
inline constexpr std::array<const char *, 5> kElementNames{"H", "He +", "Li 2+", "Be 3+", "B 4+"};
std::string ElementName(std::int32_t z);

// The inputs a command can reject, each with its message.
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

// What a command changed, sent once at its end. Run: samples or windows;
// Log: the trial log and the sketches; Inputs: the texts the fields show;
// Evaluation: a study's progress or result; Options: the view options.
enum class TChange : unsigned { Run = 1, Log = 2, Inputs = 4, Evaluation = 8, Options = 16 };
inline constexpr unsigned operator|(TChange a, TChange b) { return static_cast<unsigned>(a) | static_cast<unsigned>(b); }
inline constexpr bool Has(unsigned changes, TChange c) { return (changes & static_cast<unsigned>(c)) != 0; }

class Calculation {
public:
    // As a new plot: 100000 zero samples, windows -1 to 1.
    Calculation();

    // The commands, whole. Automatic: the estimate from element and energy,
    // then the run. Manual: the run with the typed range (pm), start values
    // and step count. Both log the run when it completes.
    void Automatic(std::int32_t z, std::string energyText);
    void Manual(std::int32_t z, std::string energyText, std::string rangeText, std::string psi0Text,
                std::string dpsi0Text, std::int32_t steps);

    // The commands' steps, for a window that shows each effect as it comes.
    // A number field by the number-entry rule; its value and normalised
    // text become the inputs (the range in metres; while its text is that
    // of the entry taken over last, that entry's range to the bit).
    long double Enter(TField field, std::string text);
    // "automatisch" from the energy entered: the range (and W's x window),
    // its text and the step count; a fault raises InputError(Energy).
    void EstimateRange(std::int32_t z);
    // Then the start values and their texts.
    void EstimateStartValues();
    // Integrates in into both arrays and sets both windows; a step count
    // below 1 raises InputError(Steps) before anything changes. On a fault
    // the samples written so far stay and the windows keep theirs.
    void Solve(const solver::RunInput &in);
    // The completed run: analysed, logged, sketched.
    const TrialEntry &Record(TTrialCommand command);

    // Both windows' top, from the "Wmax in %" value.
    void SetYMax(long double yMax);

    // The fields of log entry number, or none. Its range text stands for
    // the entry's range to the bit until ForgetTakenOverRange: an estimated
    // range read back from its text can be another real.
    std::optional<TakenOver> TakeOver(std::int32_t number);
    void ForgetTakenOverRange() { FTakenOverRange.reset(); }
    void ClearLog();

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

    // The evaluation of the tries and its convergence study, whose start
    // and end are each one notice Evaluation.
    model::Evaluation &Evaluation() { return FEvaluation; }
    const model::Evaluation &Evaluation() const { return FEvaluation; }

private:
    void Notify(unsigned changes);

    Inputs FInputs;
    long double FB = 0; // the estimate's b, for the start values
    struct TakenOverRange {
        std::string text;
        long double xmax;
    };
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
