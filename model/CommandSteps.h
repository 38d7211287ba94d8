// The steps of "automatisch" and "manuell" up to the finished run, on a
// state given by reference: the model runs them on its own state, a live
// preview on a copy away from the window's thread, so both make the same
// run to the bit. Each step tells view what the window shows of it.
#pragma once

#include "Calculation.h"

namespace model {

struct RunState {
    Inputs &inputs;
    long double &b; // the estimate's b, for the start values
    PlotWindow &wWindow;
    PlotWindow &psiWindow;
    rtl::SampleBuffer &w;
    rtl::SampleBuffer &psi;
    const std::optional<TakenOverRange> &takenOver;
    std::int32_t element;
    unsigned &changes; // TChange bits of what the steps changed
};

// Raises InputError for a rejected input; arithmetic faults of the run
// pass through. On a fault in the run the samples written so far stay.
void RunSteps(TTrialCommand command, const CommandInput &input, RunState &state, CommandView &view);

} // namespace model
