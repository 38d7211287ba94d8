// Every German text the model's and solver's codes stand for, one place per
// text, so that the window, the pages, the exports and the descriptions say
// the same thing and a translation has one seam.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

enum class TLanguage;

namespace solver {
enum class TEnding;
} // namespace solver

namespace model {
enum class TField;
enum class TTrialCommand;
struct Bracket;
class Study;
} // namespace model

namespace texts {

// ---- Commands: the input faults, as the error box shows them.
QString FieldMessage(model::TField field);

// ---- Turning the energy: the readout beside the commands.
QString ReadoutName();
QString Readout(int nodes, solver::TEnding ending);

// ---- Protokoll: the trial log's table and CSV file, and how a run ends,
// which the plots' descriptions say too.

// "klingt ab", "läuft weg (+)", "läuft weg (-)".
QString EndingName(solver::TEnding ending);
// "automatisch", "manuell".
QString CommandName(model::TTrialCommand command);
// In a language other than the program's, for files of either.
QString CommandName(model::TTrialCommand command, TLanguage language);
// How psi ends: "+", "-", "0".
QString EndSignName(std::int32_t sign);
// After the maxima a cell lists, when the run has more: "… (25 Maxima)".
QString MoreMaxima(std::int32_t count);

// The columns' headings, as the CSV file and the headings' tips have them.
QStringList TrialHeadings();
QStringList TrialHeadings(TLanguage language);
// The same as the table shows them, some on two lines to leave the width
// to the values.
QStringList TrialHeaderLabels();

// "Eigenwert eingegrenzt: H, 2s (1 Knoten): zwischen -3,5 und -3,3 eV" for
// one, "3 Eigenwerte zwischen -1,6 und -0,5 eV (H, 3s bis 5s)" for more.
QString BracketLine(const model::Bracket &bracket);
// In place of the lines while there is none.
QString NoBracketLine();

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
// The bracket a study belongs to: "H, 1s: -13,6057 bis -13 eV".
QString BracketName(const model::Bracket &bracket);
// Over the study's table and picture: "Konvergenz für H, 1s: -13,6057 bis
// -13 eV", or what there is to choose.
QString StudyHeading(const model::Bracket *bracket);
// Why "Konvergenz untersuchen" cannot start for the bracket chosen (none
// for one it can); in place of the status line.
QString StudyNotPossible(const model::Bracket *bracket);
// The status line for a bracket whose study the last one was not.
QString NotStudied();
// What the picture says while its bracket has no study.
QString NoStudyPicture();
// The picture's title and file name: "Konvergenz für H, 1s", "Konvergenz_H_1s".
QString StudyPictureTitle(const model::Bracket &bracket);
QString StudyFileName(const model::Bracket &bracket);
// The tab's tip by what the school allows.
QString EvaluationTabHint(bool exactAllowed, bool studyAllowed);

} // namespace texts
