// Turning the energy: the previews of Calculation, run on copies of its
// state so that the window never waits for them, shown in the order the
// command would show them, and logged once when the energy rests.
#include "Calculation.h"
#include "CommandSteps.h"

#include <utility>

namespace model {

namespace {

// What the steps showed of themselves, to be shown again on the window's
// thread: field texts, and the estimate with the W window it set.
class Recorder : public CommandView {
public:
    struct Step {
        bool estimated = false;
        TField field = TField::Energy;
        std::string text;
        Inputs inputs;
        PlotWindow wWindow;
    };
    explicit Recorder(const PlotWindow &wWindow) : FWindow(wWindow) {}
    std::vector<Step> steps;

    void FieldRead(TField field, const std::string &text) override { steps.push_back({false, field, text, {}, {}}); }
    void Estimated(const Inputs &inputs) override { steps.push_back({true, TField::Energy, {}, inputs, FWindow}); }
    void Ran(TTrialCommand) override {}

private:
    const PlotWindow &FWindow;
};

} // namespace

struct Calculation::PreviewJob {
    std::uint64_t number = 0, epoch = 0;
    TTrialCommand command = TTrialCommand::Automatic;
    CommandInput input;
    // A copy of the state the steps work on.
    Inputs inputs;
    long double b = 0;
    PlotWindow wWindow, psiWindow;
    std::unique_ptr<rtl::SampleBuffer> w, psi;
    std::optional<TakenOverRange> takenOver;
    std::int32_t element = 1;
    unsigned changes = 0;
    // What came of it.
    Recorder shown{wWindow};
    std::optional<solver::RunAnalysis> analysis;
    std::exception_ptr fault;

    // Away from the window's thread: touches nothing but the job.
    void Run()
    {
        try {
            RunState state{inputs, b, wWindow, psiWindow, *w, *psi, takenOver, element, changes};
            RunSteps(command, input, state, shown);
            analysis = solver::AnalyseRun(w->Samples(), psi->Samples(), wWindow.xMax);
        } catch (...) {
            fault = std::current_exception();
        }
    }
};

void Calculation::SetPost(Post post)
{
    if (FRunner)
        FRunner->Stop();
    FPost = std::move(post);
}

void Calculation::Preview(const CommandInput &input, CommandView &view)
{
    auto job = std::make_shared<PreviewJob>();
    job->number = ++FLastPreview;
    job->epoch = FEpoch;
    job->command = FLastCommand;
    job->input = input;
    job->inputs = FInputs;
    job->b = FB;
    job->wWindow = FProbabilityWindow;
    job->psiWindow = FPsiWindow;
    job->takenOver = FTakenOverRange;
    job->element = FElement;
    for (auto *buffer : {&job->w, &job->psi}) {
        if (FSpare.empty()) {
            *buffer = std::make_unique<rtl::SampleBuffer>();
        } else {
            *buffer = std::move(FSpare.back());
            FSpare.pop_back();
        }
    }
    if (!FPost) {
        job->Run();
        ShowPreview(*job, view);
        return;
    }
    if (!FRunner)
        FRunner = std::make_unique<LatestRun>();
    // The job travels back by value: the view and the model stay on the
    // window's thread, which outlives every post it is handed.
    FRunner->Submit([this, job, post = FPost, view = &view] {
        job->Run();
        post([this, job, view] { ShowPreview(*job, *view); });
    });
}

void Calculation::ShowPreview(PreviewJob &job, CommandView &view)
{
    const auto spare = [this, &job] {
        FSpare.push_back(std::move(job.w));
        FSpare.push_back(std::move(job.psi));
    };
    if (job.epoch != FEpoch || job.number < FShownPreview) {
        spare();
        return;
    }
    FShownPreview = job.number;
    RunCommand([&] {
        for (const Recorder::Step &step : job.shown.steps) {
            if (!step.estimated) {
                view.FieldRead(step.field, step.text);
                continue;
            }
            // As the command shows its estimate: the range on W's x axis
            // first, the run still to come.
            FInputs = step.inputs;
            FProbabilityWindow.xMin = step.wWindow.xMin;
            FProbabilityWindow.xMax = step.wWindow.xMax;
            FChanges |= TChange::Run | TChange::Inputs;
            view.Estimated(FInputs);
        }
        if (job.fault) {
            // Once: what is still on its way is stale now.
            ++FEpoch;
            FSettlePending = false;
            FUnloggedPreview.reset();
            FInputs = job.inputs;
            spare();
            std::rethrow_exception(job.fault);
        }
        FInputs = job.inputs;
        FProbability.Swap(*job.w);
        FPsi.Swap(*job.psi);
        spare();
        FProbabilityWindow = job.wWindow;
        FPsiWindow = job.psiWindow;
        FAnalysis = job.analysis;
        FPreviewAnalysis = job.analysis;
        FUnloggedPreview = job.command;
        FChanges |= TChange::Run | TChange::Inputs | TChange::Preview;
        view.Ran(job.command);
        if (FSettlePending && job.number == FLastPreview)
            LogPreview();
    });
}

void Calculation::Settle()
{
    if (FShownPreview == FLastPreview)
        RunCommand([this] { LogPreview(); });
    else
        FSettlePending = true;
}

// Within a command: the entry of the run the arrays hold, unless the
// newest entry is that run already.
void Calculation::LogPreview()
{
    FSettlePending = false;
    if (!FUnloggedPreview)
        return;
    const TTrialCommand command = *std::exchange(FUnloggedPreview, std::nullopt);
    if (!FLog.Entries().empty()) {
        const TrialEntry &newest = FLog.Entries().back();
        if (newest.command == command && newest.z == FInputs.z && newest.energyText == FInputs.energyText &&
            newest.rangeText == FInputs.rangeText && newest.psi0Text == FInputs.psi0Text &&
            newest.dpsi0Text == FInputs.dpsi0Text && newest.steps == FProbability.Count())
            return;
    }
    RecordRun(command, FPreviewAnalysis ? &*FPreviewAnalysis : nullptr);
}

} // namespace model
