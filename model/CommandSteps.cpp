#include "CommandSteps.h"

#include <rtl/Math.h>
#include <solver/Constants.h>
#include <solver/Estimator.h>

namespace model {

namespace fp = rtl::fp;

namespace {

// One number field by the number-entry rule.
long double Enter(TField field, std::string text, RunState &s, CommandView &view)
{
    text = rtl::NormalizeNumberEntry(text);
    long double v = 0;
    const bool read = rtl::TryTextToFloat(text, v);
    // The range field shows its normalised text even when it is rejected.
    if (field == TField::Range)
        view.FieldRead(field, text);
    if (!read)
        throw InputError(field);
    s.changes |= static_cast<unsigned>(TChange::Inputs);
    Inputs &in = s.inputs;
    switch (field) {
    case TField::Energy:
        in.energy = v;
        in.energyText = std::move(text);
        break;
    case TField::Range:
        in.rangeText = std::move(text);
        in.xmax = fp::Mul(v, solver::kPicometresToMetres);
        // While its text is that of the entry taken over last, that
        // entry's range to the bit.
        if (s.takenOver && s.takenOver->text == in.rangeText)
            in.xmax = s.takenOver->xmax;
        break;
    case TField::Psi0:
        in.psi0 = v;
        in.psi0Text = std::move(text);
        break;
    case TField::Dpsi0:
        in.dpsi0 = v;
        in.dpsi0Text = std::move(text);
        break;
    case TField::Steps:
        break;
    }
    if (field != TField::Range)
        view.FieldRead(field, in.Text(field));
    return v;
}

// "automatisch" from the energy entered: the range (and W's x window), its
// text, the step count and the start values with their texts.
void Estimate(RunState &s)
{
    Inputs &in = s.inputs;
    solver::RangeEstimate range{};
    try {
        range = solver::EstimateRange(in.energy, s.element);
    } catch (const rtl::Exception &) {
        throw InputError(TField::Energy);
    }
    in.z = s.element;
    s.b = range.b;
    in.xmax = range.xmax;
    s.wWindow.xMax = range.xmax;
    s.wWindow.xMin = (-range.xmax) / 20;
    in.steps = 100000;
    s.changes |= TChange::Run | TChange::Inputs;
    in.rangeText = rtl::FloatToStrGeneral(fp::Mul(range.xmax, solver::kMetresToPicometres), 15, 0);
    const solver::StartValues start = solver::EstimateStartValues(in.z, s.b);
    in.psi0Text = rtl::FloatToStrExponent(start.psi0, 6, 2);
    in.dpsi0Text = rtl::FloatToStrExponent(start.dpsi0, 6, 2);
}

// Integrates into both arrays and sets both windows; a step count below 1
// is refused before the arrays are resized, as they could not hold the run.
void Solve(const solver::RunInput &run, RunState &s)
{
    if (run.steps < 1)
        throw InputError(TField::Steps);
    s.inputs.z = run.z;
    s.inputs.steps = run.steps;
    s.changes |= static_cast<unsigned>(TChange::Run);
    s.w.Resize(run.steps);
    s.psi.Resize(run.steps);
    const solver::RunResult r = solver::Integrate(run, s.w.Writable(), s.psi.Writable());
    // W's height is fixed; the psi window holds 0, psi(0) and every
    // sample, with a fixed eleventh below the axis when psi stays positive.
    const long double xmax = run.xmax;
    s.wWindow = {(-xmax) / 20, xmax, -1.0L / 110.0L, 0.11L};
    s.psiWindow = {(-xmax) / 20, xmax, r.psiMin < 0 ? r.psiMin : (-r.psiMax) / 11, r.psiMax > 0 ? r.psiMax : 0};
}

} // namespace

void RunSteps(TTrialCommand command, const CommandInput &input, RunState &s, CommandView &view)
{
    Inputs &in = s.inputs;
    if (command == TTrialCommand::Automatic) {
        Enter(TField::Energy, input.energyText, s, view);
        Estimate(s);
        view.Estimated(in);
        // Read back from the texts the fields now show, as "manuell" would.
        const long double psi0 = Enter(TField::Psi0, in.psi0Text, s, view);
        const long double dpsi0 = Enter(TField::Dpsi0, in.dpsi0Text, s, view);
        Solve({in.energy, in.xmax, s.element, in.steps, psi0, dpsi0}, s);
        return;
    }
    const long double energy = Enter(TField::Energy, input.energyText, s, view);
    const long double xmax = (Enter(TField::Range, input.rangeText, s, view), in.xmax);
    const long double psi0 = Enter(TField::Psi0, input.psi0Text, s, view);
    const long double dpsi0 = Enter(TField::Dpsi0, input.dpsi0Text, s, view);
    Solve({energy, xmax, s.element, input.steps, psi0, dpsi0}, s);
}

} // namespace model
