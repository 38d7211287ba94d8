#include "Calculation.h"

#include <rtl/Math.h>
#include <solver/Constants.h>
#include <solver/Estimator.h>

#include <algorithm>
#include <utility>

namespace model {

namespace fp = rtl::fp;

namespace {

const char *FieldName(TField field)
{
    switch (field) {
    case TField::Energy:
        return "energy";
    case TField::Range:
        return "range";
    case TField::Psi0:
        return "psi(0)";
    case TField::Dpsi0:
        return "psi'(0)";
    case TField::Steps:
        break;
    }
    return "step count";
}

// For the commands run without a window.
class NoView : public CommandView {
public:
    void FieldRead(TField, const std::string &) override {}
    void Estimated(const Inputs &) override {}
    void Ran(TTrialCommand) override {}
};

} // namespace

std::string ElementName(std::int32_t z)
{
    return z >= 1 && z <= static_cast<std::int32_t>(kElementNames.size())
               ? kElementNames[static_cast<std::size_t>(z - 1)]
               : std::string();
}

InputError::InputError(TField field) : rtl::Exception(std::string("rejected input: ") + FieldName(field)), FField(field) {}

long double ReadNumber(std::string &text, TField field)
{
    text = rtl::NormalizeNumberEntry(text);
    long double v = 0;
    if (!rtl::TryTextToFloat(text, v))
        throw InputError(field);
    return v;
}

const std::string &Inputs::Text(TField field) const
{
    static const std::string none;
    switch (field) {
    case TField::Energy:
        return energyText;
    case TField::Range:
        return rangeText;
    case TField::Psi0:
        return psi0Text;
    case TField::Dpsi0:
        return dpsi0Text;
    case TField::Steps:
        break;
    }
    return none;
}

Calculation::Calculation() = default;

long double Calculation::Enter(TField field, std::string text, CommandView &view)
{
    text = rtl::NormalizeNumberEntry(text);
    long double v = 0;
    const bool read = rtl::TryTextToFloat(text, v);
    // The range field shows its normalised text even when it is rejected.
    if (field == TField::Range)
        view.FieldRead(field, text);
    if (!read)
        throw InputError(field);
    FChanges |= static_cast<unsigned>(TChange::Inputs);
    switch (field) {
    case TField::Energy:
        FInputs.energy = v;
        FInputs.energyText = std::move(text);
        break;
    case TField::Range:
        FInputs.rangeText = std::move(text);
        FInputs.xmax = fp::Mul(v, solver::kPicometresToMetres);
        if (FTakenOverRange && FTakenOverRange->text == FInputs.rangeText)
            FInputs.xmax = FTakenOverRange->xmax;
        break;
    case TField::Psi0:
        FInputs.psi0 = v;
        FInputs.psi0Text = std::move(text);
        break;
    case TField::Dpsi0:
        FInputs.dpsi0 = v;
        FInputs.dpsi0Text = std::move(text);
        break;
    case TField::Steps:
        break;
    }
    if (field != TField::Range)
        view.FieldRead(field, FInputs.Text(field));
    return v;
}

void Calculation::EstimateRange()
{
    solver::RangeEstimate range{};
    try {
        range = solver::EstimateRange(FInputs.energy, FElement);
    } catch (const rtl::Exception &) {
        throw InputError(TField::Energy);
    }
    FInputs.z = FElement;
    FB = range.b;
    FInputs.xmax = range.xmax;
    FProbabilityWindow.xMax = range.xmax;
    FProbabilityWindow.xMin = (-range.xmax) / 20;
    FInputs.steps = 100000;
    FChanges |= TChange::Run | TChange::Inputs;
    FInputs.rangeText = rtl::FloatToStrGeneral(fp::Mul(range.xmax, solver::kMetresToPicometres), 15, 0);
}

void Calculation::EstimateStartValues()
{
    const solver::StartValues start = solver::EstimateStartValues(FInputs.z, FB);
    FInputs.psi0Text = rtl::FloatToStrExponent(start.psi0, 6, 2);
    FInputs.dpsi0Text = rtl::FloatToStrExponent(start.dpsi0, 6, 2);
}

void Calculation::Solve(const solver::RunInput &in)
{
    // Below one step the arrays could not hold the run; refuse before they
    // are resized.
    if (in.steps < 1)
        throw InputError(TField::Steps);
    FInputs.z = in.z;
    FInputs.steps = in.steps;
    FChanges |= static_cast<unsigned>(TChange::Run);
    FProbability.Resize(in.steps);
    FPsi.Resize(in.steps);
    const solver::RunResult r = solver::Integrate(in, FProbability.Writable(), FPsi.Writable());
    // W's height is fixed; the psi window holds 0, psi(0) and every
    // sample, with a fixed eleventh below the axis when psi stays positive.
    const long double xmax = in.xmax;
    FProbabilityWindow = {(-xmax) / 20, xmax, -1.0L / 110.0L, 0.11L};
    FPsiWindow = {(-xmax) / 20, xmax, r.psiMin < 0 ? r.psiMin : (-r.psiMax) / 11, r.psiMax > 0 ? r.psiMax : 0};
}

const TrialEntry &Calculation::RecordRun(TTrialCommand command)
{
    TrialEntry e;
    e.command = command;
    e.z = FInputs.z;
    e.element = ElementName(FInputs.z);
    e.energyText = FInputs.energyText;
    e.energy = FInputs.energy;
    e.steps = FProbability.Count();
    e.rangeText = FInputs.rangeText;
    e.xmax = FProbabilityWindow.xMax;
    e.psi0Text = FInputs.psi0Text;
    e.dpsi0Text = FInputs.dpsi0Text;
    e.analysis = solver::AnalyseRun(FProbability.Samples(), FPsi.Samples(), FProbabilityWindow.xMax);
    FAnalysis = e.analysis;
    const TrialEntry &logged = FLog.Add(std::move(e));
    FEarlier.Add(logged.z, logged.energyText + " eV", FProbability.Samples(), FProbabilityWindow.xMax, FPsi.Samples(),
                 FPsiWindow.xMax);
    FChanges |= static_cast<unsigned>(TChange::Log);
    return logged;
}

// What a command changed is told once, when it ends, however it ends.
template <class Steps> void Calculation::RunCommand(Steps steps)
{
    FChanges = 0;
    try {
        steps();
    } catch (...) {
        if (const unsigned changes = std::exchange(FChanges, 0))
            Notify(changes);
        throw;
    }
    Notify(std::exchange(FChanges, 0));
}

void Calculation::Automatic(const CommandInput &input, CommandView &view)
{
    RunCommand([&] {
        Enter(TField::Energy, input.energyText, view);
        EstimateRange();
        EstimateStartValues();
        view.Estimated(FInputs);
        // Read back from the texts the fields now show, as "manuell" would.
        const long double psi0 = Enter(TField::Psi0, FInputs.psi0Text, view);
        const long double dpsi0 = Enter(TField::Dpsi0, FInputs.dpsi0Text, view);
        Solve({FInputs.energy, FInputs.xmax, FElement, FInputs.steps, psi0, dpsi0});
        view.Ran(TTrialCommand::Automatic);
        RecordRun(TTrialCommand::Automatic);
    });
}

void Calculation::Manual(const CommandInput &input, CommandView &view)
{
    RunCommand([&] {
        const long double energy = Enter(TField::Energy, input.energyText, view);
        const long double xmax = (Enter(TField::Range, input.rangeText, view), FInputs.xmax);
        const long double psi0 = Enter(TField::Psi0, input.psi0Text, view);
        const long double dpsi0 = Enter(TField::Dpsi0, input.dpsi0Text, view);
        Solve({energy, xmax, FElement, input.steps, psi0, dpsi0});
        view.Ran(TTrialCommand::Manual);
        RecordRun(TTrialCommand::Manual);
    });
}

void Calculation::Automatic(std::string energyText)
{
    NoView none;
    CommandInput input;
    input.energyText = std::move(energyText);
    Automatic(input, none);
}

void Calculation::Manual(const CommandInput &input)
{
    NoView none;
    Manual(input, none);
}

const TrialEntry &Calculation::Record(TTrialCommand command)
{
    const TrialEntry *logged = nullptr;
    RunCommand([&] { logged = &RecordRun(command); });
    return *logged;
}

void Calculation::SelectElement(std::int32_t z)
{
    if (z == FElement)
        return;
    FElement = z;
    Notify(static_cast<unsigned>(TChange::Inputs));
}

void Calculation::SetYMax(long double yMax)
{
    FProbabilityWindow.yMax = yMax;
    FPsiWindow.yMax = yMax;
    Notify(static_cast<unsigned>(TChange::Run));
}

std::optional<TakenOver> Calculation::TakeOver(std::int32_t number)
{
    for (const TrialEntry &e : FLog.Entries()) {
        if (e.number != number)
            continue;
        FTakenOverRange = TakenOverRange{e.rangeText, e.xmax};
        FElement = e.z;
        Notify(static_cast<unsigned>(TChange::Inputs));
        return TakenOver{e.z, e.energyText, e.rangeText, e.psi0Text, e.dpsi0Text, e.steps};
    }
    return std::nullopt;
}

void Calculation::ClearLog()
{
    FLog.Clear();
    FEarlier.Clear();
    Notify(static_cast<unsigned>(TChange::Log));
}

void Calculation::SetOptions(const ViewOptions &options)
{
    if (options == FOptions)
        return;
    FOptions = options;
    Notify(static_cast<unsigned>(TChange::Options));
}

std::vector<EarlierCurve> Calculation::EarlierCurves(TQuantity quantity, std::int32_t z) const
{
    return FEarlier.Earlier(quantity, z, Samples(quantity).Samples(), Window(quantity).xMax);
}

int Calculation::Subscribe(Listener listener) const
{
    FListeners.emplace_back(FNextListener, std::move(listener));
    return FNextListener++;
}

void Calculation::Unsubscribe(int id) const
{
    std::erase_if(FListeners, [id](const auto &l) { return l.first == id; });
}

void Calculation::Notify(unsigned changes)
{
    // A listener may unsubscribe while it is called.
    const auto listeners = FListeners;
    for (const auto &[id, listener] : listeners)
        listener(changes);
}

} // namespace model
