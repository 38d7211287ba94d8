/*
 * Turns the codes and results of the model and the solver into texts for display and export. The
 * German literals are the translation keys in the context "texts"; QCoreApplication::translate
 * answers from the translators installed at the time of the call and gives back the German when
 * none has the text. The overloads with a TLanguage go through Translated instead and do not
 * depend on those translators. No text is stored between calls, and longer ones are built from
 * shorter ones: StatesText goes into the status line, BracketName, the picture title and the file
 * name, and BracketName into the study heading.
 */
#include "texts/Texts.h"

#include "start/Language.h"

#include <model/Calculation.h>
#include <model/TrialLog.h>
#include <solver/RunAnalysis.h>
#include <model/Study.h>

#include <rtl/SysUtils.h>

#include <QCoreApplication>

namespace texts {

// ---- Commands

QString FieldMessage(model::TField field)
{
    // Steps leaves the switch for the last return, so the function gives a text even for a value
    // outside the enumeration.
    switch (field) {
    case model::TField::Energy:
        return QCoreApplication::translate("texts", " Die Energieeingabe ist unsinnig! ");
    case model::TField::Range:
        return QCoreApplication::translate("texts", " Der maximale X-Wert ist unsinnig! ");
    case model::TField::Psi0:
        return QCoreApplication::translate("texts", " Der Wert der Wellenfunktion PSI(0) ist unsinnig! ");
    case model::TField::Dpsi0:
        return QCoreApplication::translate("texts", " Die Ableitung der Wellenfunktion PSI'(0) ist unsinnig! ");
    case model::TField::Steps:
        break;
    }
    return QCoreApplication::translate("texts", " Die Schrittzahl ist unsinnig! ");
}

// ---- Turning the energy

QString ReadoutName() { return QCoreApplication::translate("texts", "Verlauf am Ende"); }

QString Readout(int nodes, solver::TEnding ending)
{
    QString end;
    switch (ending) {
    case solver::TEnding::Decays:
        end = QCoreApplication::translate("texts", "klingt ab");
        break;
    case solver::TEnding::RunsAwayUp:
        end = QCoreApplication::translate("texts", "Psi läuft weg nach oben");
        break;
    case solver::TEnding::RunsAwayDown:
        end = QCoreApplication::translate("texts", "Psi läuft weg nach unten");
        break;
    }
    // One node has its own key because another language may need a singular there; 0 nodes goes
    // through the general form and reads "0 Knoten".
    return (nodes == 1 ? QCoreApplication::translate("texts", "1 Knoten") : QCoreApplication::translate("texts", "%1 Knoten").arg(nodes)) +
           QStringLiteral(", ") + end;
}

// ---- Protokoll

QString EndingName(solver::TEnding ending)
{
    // Decays shares the final return, as Steps does in FieldMessage.
    switch (ending) {
    case solver::TEnding::RunsAwayUp:
        return QCoreApplication::translate("texts", "läuft weg (+)");
    case solver::TEnding::RunsAwayDown:
        return QCoreApplication::translate("texts", "läuft weg (-)");
    case solver::TEnding::Decays:
        break;
    }
    return QCoreApplication::translate("texts", "klingt ab");
}

QString CommandName(model::TTrialCommand command)
{
    return command == model::TTrialCommand::Manual ? QCoreApplication::translate("texts", "manuell") : QCoreApplication::translate("texts", "automatisch");
}

QString EndSignName(std::int32_t sign)
{
    // Only the sign matters, not the size: 5 gives "+", -2 gives "-" and 0 gives "0".
    return sign > 0 ? QStringLiteral("+") : (sign < 0 ? QStringLiteral("-") : QStringLiteral("0"));
}

QString MoreMaxima(std::int32_t count) { return QCoreApplication::translate("texts", "… (%1 Maxima)").arg(count); }

namespace {

// In the order of the columns; the CSV files of either language are read.
const char *const kTrialHeadings[] = {
    QT_TRANSLATE_NOOP("texts", "Nr."),         QT_TRANSLATE_NOOP("texts", "Befehl"),
    QT_TRANSLATE_NOOP("texts", "Element"),     QT_TRANSLATE_NOOP("texts", "Energie in eV"),
    QT_TRANSLATE_NOOP("texts", "Schrittzahl"), QT_TRANSLATE_NOOP("texts", "xmax in pm"),
    QT_TRANSLATE_NOOP("texts", "Psi"),         QT_TRANSLATE_NOOP("texts", "Psi'"),
    QT_TRANSLATE_NOOP("texts", "Knoten"),      QT_TRANSLATE_NOOP("texts", "Psi am Ende"),
    QT_TRANSLATE_NOOP("texts", "Ende"),        QT_TRANSLATE_NOOP("texts", "W am Ende"),
    QT_TRANSLATE_NOOP("texts", "W Ende / W max"), QT_TRANSLATE_NOOP("texts", "Maxima von W")};

} // namespace

QStringList TrialHeadings()
{
    QStringList headings;
    // translate gets a variable here, which lupdate cannot read; the QT_TRANSLATE_NOOP marks in
    // the array put these texts into the translation file.
    for (const char *heading : kTrialHeadings)
        headings << QCoreApplication::translate("texts", heading);
    return headings;
}

QStringList TrialHeadings(TLanguage language)
{
    QStringList headings;
    // Both overloads walk the same array, so a column has the same index in either language.
    for (const char *heading : kTrialHeadings)
        headings << Translated(language, "texts", heading);
    return headings;
}

QString CommandName(model::TTrialCommand command, TLanguage language)
{
    // The German key is chosen first and translated afterwards. It must match the literal in the
    // overload above, or the two would look up different entries.
    return Translated(language, "texts",
                      command == model::TTrialCommand::Manual ? QT_TRANSLATE_NOOP("texts", "manuell")
                                                              : QT_TRANSLATE_NOOP("texts", "automatisch"));
}

QStringList TrialHeaderLabels()
{
    // The indexes below count from 0 in kTrialHeadings: 3 is the energy, 4 the step count, 5 xmax,
    // 9 psi at the end, 11 W at the end and 12 the ratio. A column inserted or moved there needs
    // these numbers changed too, or a label lands over the wrong values. The other columns keep
    // their one-line heading.
    QStringList labels = TrialHeadings();
    labels[3] = QCoreApplication::translate("texts", "Energie\nin eV");
    labels[4] = QCoreApplication::translate("texts", "Schritt-\nzahl");
    labels[5] = QCoreApplication::translate("texts", "xmax\nin pm");
    labels[9] = QCoreApplication::translate("texts", "Psi am\nEnde");
    labels[11] = QCoreApplication::translate("texts", "W am\nEnde");
    labels[12] = QCoreApplication::translate("texts", "W Ende /\nW max");
    return labels;
}

QString BracketLine(const model::Bracket &b)
{
    const QString element = QString::fromStdString(b.element);
    const QString lower = QString::fromStdString(b.lowerText), upper = QString::fromStdString(b.upperText);
    const QString first = QString::fromStdString(model::StateName(b.nodes));
    // The call of arg with several strings fills all places in one pass, so a percent sign inside
    // an element or energy text is not taken for another place.
    if (b.count > 1)
        return QCoreApplication::translate("texts", "%1 Eigenwerte zwischen %2 und %3 eV (%4, %5 bis %6)")
            .arg(QString::number(b.count), lower, upper, element, first,
                 QString::fromStdString(model::StateName(b.LastNodes())));
    // translate itself replaces %n with b.nodes and uses that number to choose the plural form.
    // This happens before arg fills %1 to %4, so the node count is not among arg's values.
    return QCoreApplication::translate("texts", "Eigenwert eingegrenzt: %1, %2 (%n Knoten): zwischen %3 und %4 eV",
                                      nullptr, b.nodes)
        .arg(element, first, lower, upper);
}

QString NoBracketLine() { return QCoreApplication::translate("texts", "Noch kein Eigenwert eingegrenzt."); }

// ---- Auswertung

QString StatesText(const model::Bracket &b)
{
    const QString first = QString::fromStdString(model::StateName(b.nodes));
    // A count of 1 or less names the first state alone; from 2 on the last state follows.
    if (b.count <= 1)
        return first;
    return first + QCoreApplication::translate("texts", " bis ") + QString::fromStdString(model::StateName(b.LastNodes()));
}

QStringList BracketHeadings(bool exact)
{
    QStringList headings{QCoreApplication::translate("texts", "Element"), QCoreApplication::translate("texts", "Zustand"), QCoreApplication::translate("texts", "untere Energie in eV"),
                         QCoreApplication::translate("texts", "obere Energie in eV"), QCoreApplication::translate("texts", "Breite in eV")};
    // The five comparison columns come after the five basic ones, so the indexes 0 to 4 mean the
    // same with and without them.
    if (exact)
        headings << QCoreApplication::translate("texts", "exakt in eV") << QCoreApplication::translate("texts", "im Bereich") << QCoreApplication::translate("texts", "Mitte − exakt in eV")
                 << QCoreApplication::translate("texts", "Mitte − exakt in %") << QCoreApplication::translate("texts", "Mitte / Z² in eV");
    return headings;
}

QString LiesInside(bool inside) { return inside ? QCoreApplication::translate("texts", "ja") : QCoreApplication::translate("texts", "nein"); }

QStringList StudyHeadings(bool exact)
{
    // The energy heading is a plain literal outside translate and reads the same in every
    // language.
    QStringList h{QCoreApplication::translate("texts", "Schrittzahl"), QCoreApplication::translate("texts", "xmax in pm"), QStringLiteral("E(N) in eV")};
    if (exact)
        h << QCoreApplication::translate("texts", "E(N) - E exakt in eV");
    return h;
}

QStringList StudyCsvHeadings(bool exact)
{
    // Built on StudyHeadings, so the file's columns are the table's shifted by two: the step count
    // is at 0 there and at 2 here.
    return QStringList{QCoreApplication::translate("texts", "Element"), QCoreApplication::translate("texts", "Zustand")} + StudyHeadings(exact);
}

QString NoSignChange() { return QCoreApplication::translate("texts", "kein Vorzeichenwechsel"); }

QString StudyStatus(const model::Study &study)
{
    // None ends in the empty string at the bottom, and so do Running without a studied bracket and
    // Done without a result.
    switch (study.Status()) {
    case model::TStudyStatus::None:
        break;
    case model::TStudyStatus::Running:
        if (const auto &b = study.Studied())
            return QCoreApplication::translate("texts", "Konvergenz für %1, %2 wird untersucht …")
                .arg(QString::fromStdString(b->element), StatesText(*b));
        break;
    case model::TStudyStatus::Done:
        // The time is kept in milliseconds and shown in seconds: 2500 is passed on as 2.5.
        if (const auto &r = study.Result())
            return QCoreApplication::translate("texts", "Fertig nach %1 s.")
                .arg(QString::fromStdString(rtl::FloatToStrGeneral(r->elapsedMs / 1000.0L, 3, 2)));
        break;
    case model::TStudyStatus::Cancelled:
        return QCoreApplication::translate("texts", "Abgebrochen.");
    case model::TStudyStatus::Unreadable:
        return QCoreApplication::translate("texts", "Die Werte des unteren Versuchs lassen sich nicht lesen.");
    }
    return {};
}

QString BracketName(const model::Bracket &b)
{
    return QCoreApplication::translate("texts", "%1, %2: %3 bis %4 eV")
        .arg(QString::fromStdString(b.element), StatesText(b), QString::fromStdString(b.lowerText),
             QString::fromStdString(b.upperText));
}

QString StudyHeading(const model::Bracket *b)
{
    // A null pointer stands for no bracket chosen; the reference taken by BracketName needs a real
    // one.
    if (!b)
        return QCoreApplication::translate("texts", "Konvergenz: kein Intervall gewählt");
    return QCoreApplication::translate("texts", "Konvergenz für ") + BracketName(*b);
}

QString StudyNotPossible(const model::Bracket *b)
{
    // The null test has to come first, since the next one reads through the pointer.
    if (!b)
        return QCoreApplication::translate("texts", "Erst einen Eigenwert eingrenzen: zwei Versuche, deren Knoten sich um eins unterscheiden.");
    if (b->count > 1)
        return QCoreApplication::translate("texts", "Erst auf einen Eigenwert eingrenzen: dieses Intervall enthält %1.").arg(b->count);
    // The empty string is the answer that a study can start, so a caller can test for it.
    return {};
}

QString NotStudied() { return QCoreApplication::translate("texts", "Dieses Intervall ist noch nicht untersucht."); }

QString NoStudyPicture() { return QCoreApplication::translate("texts", "Noch keine Konvergenzuntersuchung dieses Intervalls."); }

QString StudyPictureTitle(const model::Bracket &b)
{
    return QCoreApplication::translate("texts", "Konvergenz für %1, %2").arg(QString::fromStdString(b.element), StatesText(b));
}

QString StudyFileName(const model::Bracket &b)
{
    // Spaces are removed from the element's name only; the part from StatesText goes in unchanged.
    return QCoreApplication::translate("texts", "Konvergenz_%1_%2")
        .arg(QString::fromStdString(b.element).remove(QLatin1Char(' ')), StatesText(b));
}

QString EvaluationTabHint(bool exactAllowed, bool studyAllowed)
{
    // The first entry does not depend on the arguments, so the hint is never empty; with only the
    // study allowed it reads "Energieleiter, Konvergenz".
    QStringList parts{QCoreApplication::translate("texts", "Energieleiter")};
    if (exactAllowed)
        parts << QCoreApplication::translate("texts", "exakte Werte");
    if (studyAllowed)
        parts << QCoreApplication::translate("texts", "Konvergenz");
    return parts.join(QStringLiteral(", "));
}

} // namespace texts
