/*
 * Takes a clicked command from the entered texts to a logged run and a notice to the listeners.
 * RunCommand brackets the work: it clears the change flags, lets the steps collect them and sends
 * them at the end. In between, RunSteps fills inputs, arrays and windows through the RunState it
 * is handed, and RecordRun reads them back for the log entry and the sketch, so it has to come
 * last. A clicked command, a newly selected element and a taken-over entry also raise FEpoch,
 * which makes previews on their way stale.
 */
#include "Calculation.h"
#include "CommandSteps.h"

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

Calculation::~Calculation() { SetPost({}); }

// The order must match RunState's members: the two windows share a type, as do the two buffers, so
// swapping a pair would still compile.
RunState Calculation::State()
{
    return {FInputs, FB, FProbabilityWindow, FPsiWindow, FProbability, FPsi, FTakenOverRange, FElement, FChanges};
}

const TrialEntry &Calculation::RecordRun(TTrialCommand command, const solver::RunAnalysis *analysis)
{
    TrialEntry e;
    e.command = command;
    e.z = FInputs.z;
    e.element = ElementName(FInputs.z);
    e.energyText = FInputs.energyText;
    e.energy = FInputs.energy;
    // Counted from the array the run filled, so the entry describes the samples that are analysed
    // and sketched.
    e.steps = FProbability.Count();
    e.rangeText = FInputs.rangeText;
    e.xmax = FProbabilityWindow.xMax;
    e.psi0Text = FInputs.psi0Text;
    e.dpsi0Text = FInputs.dpsi0Text;
    e.analysis =
        analysis ? *analysis : solver::AnalyseRun(FProbability.Samples(), FPsi.Samples(), FProbabilityWindow.xMax);
    // Copied before e is moved into the log; from there on only logged may be read.
    FAnalysis = e.analysis;
    const TrialEntry &logged = FLog.Add(std::move(e));
    FEarlier.Add(logged.z, logged.energyText + " eV", FProbability.Samples(), FProbabilityWindow.xMax, FPsi.Samples(),
                 FPsiWindow.xMax);
    FChanges |= static_cast<unsigned>(TChange::Log);
    return logged;
}

// What a command changed is told once, when it ends, however it ends.
void Calculation::RunCommand(const std::function<void()> &steps)
{
    FChanges = 0;
    try {
        steps();
    } catch (...) {
        // A manual command with a good energy but a bad range has set only Inputs by then:
        // listeners get 4, then the InputError goes on to the caller. With nothing changed they
        // hear nothing.
        if (const unsigned changes = std::exchange(FChanges, 0))
            Notify(changes);
        throw;
    }
    Notify(std::exchange(FChanges, 0));
}

// A clicked command: what a preview on its way would show is stale now.
void Calculation::RunClicked(TTrialCommand command, const CommandInput &input, CommandView &view)
{
    ++FEpoch;
    FUnloggedPreview.reset();
    FSettlePending = false;
    FLastCommand = command;
    RunCommand([&] {
        RunState state = State();
        RunSteps(command, input, state, view);
        // The view comes before the log, so a fault it raises leaves the run in the arrays but
        // without an entry.
        view.Ran(command);
        RecordRun(command);
    });
}

void Calculation::Automatic(const CommandInput &input, CommandView &view)
{
    RunClicked(TTrialCommand::Automatic, input, view);
}

void Calculation::Manual(const CommandInput &input, CommandView &view) { RunClicked(TTrialCommand::Manual, input, view); }

void Calculation::Automatic(std::string energyText)
{
    NoView none;
    // The other texts stay empty, as the automatic steps read only the energy and estimate the
    // rest.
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
    // If recording throws, RunCommand rethrows, so the null pointer is never dereferenced.
    RunCommand([&] { logged = &RecordRun(command); });
    return *logged;
}

void Calculation::SelectElement(std::int32_t z)
{
    if (z == FElement)
        return;
    ++FEpoch;
    FElement = z;
    Notify(static_cast<unsigned>(TChange::Inputs));
}

void Calculation::SetYMax(long double yMax)
{
    // Lasts until the next run, which sets both windows whole, W's top back to 0.11.
    FProbabilityWindow.yMax = yMax;
    FPsiWindow.yMax = yMax;
    Notify(static_cast<unsigned>(TChange::Run));
}

std::optional<TakenOver> Calculation::TakeOver(std::int32_t number)
{
    for (const TrialEntry &e : FLog.Entries()) {
        if (e.number != number)
            continue;
        ++FEpoch;
        // Entering a range whose normalised text equals this one uses the stored xmax instead of
        // converting the text from pm.
        FTakenOverRange = TakenOverRange{e.rangeText, e.xmax};
        FElement = e.z;
        Notify(static_cast<unsigned>(TChange::Inputs));
        return TakenOver{e.z, e.energyText, e.rangeText, e.psi0Text, e.dpsi0Text, e.steps};
    }
    return std::nullopt;
}

void Calculation::ClearLog()
{
    // The arrays, windows and last analysis stay, so the current run can still be shown.
    FLog.Clear();
    FEarlier.Clear();
    FEvaluation.ConvergenceStudy().Forget();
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
    // Going through the copy, a listener removed during this round is still called once more, and
    // one added waits for the next notice.
    for (const auto &[id, listener] : listeners)
        listener(changes);
}

} // namespace model
