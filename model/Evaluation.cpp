/*
 * Compares what the tries found with the exact levels, and keeps the exact curve that belongs to
 * the last run. Evaluate works on one bracket by itself; the class reads log, options and samples
 * from the calculation it refers to. The exact curve is cached between calls, and StartStudy
 * passes the log on to FStudy.
 */
#include "Evaluation.h"

#include "Calculation.h"

#include <cmath>

namespace model {

BracketEvaluation Evaluate(const Bracket &b)
{
    BracketEvaluation out;
    out.bracket = b;
    out.width = b.upper - b.lower;
    const long double middle = (b.lower + b.upper) / 2;
    // A state with that many nodes has the level number nodes + 1: no nodes is level 1.
    for (std::int32_t nodes = b.nodes; nodes <= b.LastNodes(); ++nodes) {
        const long double e = solver::ExactLevel(b.z, nodes + 1);
        out.levels.push_back({nodes, e, b.lower <= e && e <= b.upper});
    }
    // With several states the middle belongs to no single level, so both offsets stay empty.
    if (b.count == 1) {
        const long double e = solver::ExactLevel(b.z, b.nodes + 1);
        out.offset = middle - e;
        // Divided by |e| to keep the offset's sign although levels are negative: -13.5 against
        // -13.6 gives +0.1 eV, about +0.74 %.
        out.offsetPercent = (middle - e) / std::fabs(e) * 100;
    }
    // The cast makes the product a long double one, not an integer one.
    out.middlePerZ2 = middle / (static_cast<long double>(b.z) * b.z);
    return out;
}

std::vector<BracketEvaluation> EvaluateBrackets(const std::vector<TrialEntry> &entries)
{
    std::vector<BracketEvaluation> out;
    for (const Bracket &b : FindBrackets(entries))
        out.push_back(Evaluate(b));
    return out;
}

std::optional<long double> ErrorOf(const solver::StudyRow &row, long double exact)
{
    if (!row.found)
        return std::nullopt;
    return row.energy - exact;
}

Evaluation::Evaluation(const Calculation &calculation, std::function<void()> studyEnded)
    : FCalculation(calculation), FStudy(std::move(studyEnded))
{
}

std::vector<BracketEvaluation> Evaluation::Brackets() const { return EvaluateBrackets(FCalculation.Log().Entries()); }

TStudyStart Evaluation::StartStudy(const Bracket &bracket)
{
    if (!FCalculation.Options().studyAllowed)
        return TStudyStart::Refused;
    return FStudy.Start(bracket, FCalculation.Log().Entries());
}

const solver::ExactCurve *Evaluation::ExactCurveOfRun() const
{
    // The run as the model holds it: psi's sample 0 is psi(0), its window
    // the run's range.
    const Inputs &in = FCalculation.LastInputs();
    const rtl::SampleBuffer &psi = FCalculation.Samples(TQuantity::Psi);
    const long double xmax = FCalculation.Window(TQuantity::Psi).xMax;
    const std::int32_t steps = psi.Count();
    const long double psi0 = psi[0];
    const std::int32_t n = solver::NearestState(in.energy, in.z);
    // The cached curve stays, ready for a later run that is near a state again.
    if (n == 0)
        return nullptr;
    // The normalisation is a sum over every sample: made only when state,
    // element, range or steps change. psi(0) moves with every energy tried
    // but only scales psi.
    if (!FExactCurve || FExactCurve->State() != n || FExactCurve->Z() != in.z || FExactCurve->XMax() != xmax ||
        FExactCurve->Steps() != steps) {
        // Replaces the curve in place, so a pointer returned earlier must not be kept across
        // calls.
        FExactCurve.emplace(n, in.z, xmax, steps, psi0);
        ++FExactCurvesMade;
    } else if (FExactCurve->Psi0() != psi0) {
        FExactCurve->ScaleTo(psi0);
    }
    // Asked on every call, since a curve that is not valid stays in the cache too.
    return FExactCurve->Valid() ? &*FExactCurve : nullptr;
}

} // namespace model
