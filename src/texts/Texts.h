// Every German text the model's and solver's codes stand for, one place per
// text, so that the window, the pages, the exports and the descriptions say
// the same thing and a translation has one seam.
#pragma once

#include <QString>
#include <QStringList>

namespace model {
enum class TField;
struct Bracket;
class Study;
} // namespace model

namespace texts {

// ---- Commands: the input faults, as the error box shows them.
QString FieldMessage(model::TField field);

// ---- Protokoll

// ---- Auswertung
// "1s" for one state, "3s bis 5s" for a bracket of several.
QString StatesText(const model::Bracket &bracket);
// The bracket table's headings, with the exact comparison's or without.
QStringList BracketHeadings(bool exact);
// Whether the bracket holds an exact level: "ja", "nein".
QString LiesInside(bool inside);
// The study table's headings; the CSV file has element and state before.
QStringList StudyHeadings(bool exact);
QStringList StudyCsvHeadings(bool exact);
// A study row without an energy.
QString NoSignChange();
// The study's status line.
QString StudyStatus(const model::Study &study);

} // namespace texts
