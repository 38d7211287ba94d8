// Every German text the model's and solver's codes stand for, one place per
// text, so that the window, the pages, the exports and the descriptions say
// the same thing and a translation has one seam.
#pragma once

#include <QString>

namespace model {
enum class TField;
} // namespace model

namespace texts {

// ---- Commands: the input faults, as the error box shows them.
QString FieldMessage(model::TField field);

// ---- Protokoll

// ---- Auswertung

} // namespace texts
