// Every German text the model's and solver's codes stand for, one place per
// text, so that the window, the pages, the exports and the descriptions say
// the same thing and a translation has one seam.
#pragma once

#include <QString>

namespace model {
enum class TField;
} // namespace model
namespace solver {
enum class TEnding;
} // namespace solver

namespace texts {

// ---- Commands: the input faults, as the error box shows them.
QString FieldMessage(model::TField field);

// ---- Turning the energy: the readout beside the commands.
QString ReadoutName();
QString Readout(int nodes, solver::TEnding ending);

// ---- Protokoll

// ---- Auswertung

} // namespace texts
