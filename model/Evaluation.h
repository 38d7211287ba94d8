// What the tries show beside the log: each bracket against the exact levels
// it should hold, the exact curve of the run the plots show, and the
// convergence study of a bracket. Numbers and codes only; the words are
// the views'.
#pragma once

#include "Study.h"
#include "TrialLog.h"

#include <solver/ConvergenceStudy.h>
#include <solver/ExactStates.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace model {

class Calculation;

// One state of a bracket against its exact level.
struct ExactLevelCheck {
    std::int32_t nodes = 0;
    long double energy = 0; // eV
    bool inside = false;    // lower <= energy <= upper
};

struct BracketEvaluation {
    Bracket bracket;
    long double width = 0; // eV, upper - lower
    // Each state of the bracket, fewest nodes first.
    std::vector<ExactLevelCheck> levels;
    // Of a bracket of one state: its middle minus the exact level, in eV
    // and in percent of |exact|.
    std::optional<long double> offset, offsetPercent;
    long double middlePerZ2 = 0; // eV: the middle on hydrogen's scale
};

BracketEvaluation Evaluate(const Bracket &bracket);
// The log's brackets (FindBrackets), each evaluated.
std::vector<BracketEvaluation> EvaluateBrackets(const std::vector<TrialEntry> &entries);

// E(N) - E exact of a study row; none where the row found no energy.
std::optional<long double> ErrorOf(const solver::StudyRow &row, long double exact);

// Owned by the calculation it reads.
class Evaluation {
public:
    // studyEnded: the calculation's notice of a study's start and end.
    Evaluation(const Calculation &calculation, std::function<void()> studyEnded);

    std::vector<BracketEvaluation> Brackets() const;

    // The exact curve of the state nearest the last run's energy, on that
    // run's samples with its psi(0); none above 0 eV. Made anew only for
    // another state, element, range or step count; another psi(0) rescales.
    const solver::ExactCurve *ExactCurveOfRun() const;
    // How often it was made, for measuring.
    std::uint64_t ExactCurvesMade() const { return FExactCurvesMade; }

    // Starts the study of bracket with the log's runs; refused while the
    // school's lock keeps the study off.
    TStudyStart StartStudy(const Bracket &bracket);

    Study &ConvergenceStudy() { return FStudy; }
    const Study &ConvergenceStudy() const { return FStudy; }

    // Expires with the calculation: a view that may outlive it (a window
    // destroys its children after its own members) asks before it
    // unsubscribes.
    std::weak_ptr<const void> Lifetime() const { return FLifetime; }

private:
    const Calculation &FCalculation;
    mutable std::optional<solver::ExactCurve> FExactCurve;
    mutable std::uint64_t FExactCurvesMade = 0;
    std::shared_ptr<const void> FLifetime = std::make_shared<int>(0);
    Study FStudy;
};

} // namespace model
