#include "texts/Texts.h"

#include <model/Calculation.h>
#include <model/Study.h>

#include <rtl/SysUtils.h>

namespace texts {

// ---- Commands

QString FieldMessage(model::TField field)
{
    switch (field) {
    case model::TField::Energy:
        return QStringLiteral(" Die Energieeingabe ist unsinnig! ");
    case model::TField::Range:
        return QStringLiteral(" Der maximale X-Wert ist unsinnig! ");
    case model::TField::Psi0:
        return QStringLiteral(" Der Wert der Wellenfunktion PSI(0) ist unsinnig! ");
    case model::TField::Dpsi0:
        return QStringLiteral(" Die Ableitung der Wellenfunktion PSI'(0) ist unsinnig! ");
    case model::TField::Steps:
        break;
    }
    return QStringLiteral(" Die Schrittzahl ist unsinnig! ");
}

// ---- Protokoll

// ---- Auswertung

QString StatesText(const model::Bracket &b)
{
    const QString first = QString::fromStdString(model::StateName(b.nodes));
    if (b.count <= 1)
        return first;
    return first + QStringLiteral(" bis ") + QString::fromStdString(model::StateName(b.LastNodes()));
}

QStringList BracketHeadings(bool exact)
{
    QStringList headings{QStringLiteral("Element"), QStringLiteral("Zustand"), QStringLiteral("untere Energie in eV"),
                         QStringLiteral("obere Energie in eV"), QStringLiteral("Breite in eV")};
    if (exact)
        headings << QStringLiteral("exakt in eV") << QStringLiteral("liegt drin") << QStringLiteral("Mitte - exakt in eV")
                 << QStringLiteral("Mitte - exakt in %") << QStringLiteral("Mitte / Z² in eV");
    return headings;
}

QString LiesInside(bool inside) { return inside ? QStringLiteral("ja") : QStringLiteral("nein"); }

QStringList StudyHeadings(bool exact)
{
    QStringList h{QStringLiteral("Schrittzahl"), QStringLiteral("xmax in pm"), QStringLiteral("E(N) in eV")};
    if (exact)
        h << QStringLiteral("E(N) - E exakt in eV");
    return h;
}

QStringList StudyCsvHeadings(bool exact)
{
    return QStringList{QStringLiteral("Element"), QStringLiteral("Zustand")} + StudyHeadings(exact);
}

QString NoSignChange() { return QStringLiteral("kein Vorzeichenwechsel"); }

QString StudyStatus(const model::Study &study)
{
    switch (study.Status()) {
    case model::TStudyStatus::None:
        break;
    case model::TStudyStatus::Running:
        if (const auto &b = study.Studied())
            return QStringLiteral("Konvergenz für %1, %2 wird untersucht …")
                .arg(QString::fromStdString(b->element), StatesText(*b));
        break;
    case model::TStudyStatus::Done:
        if (const auto &r = study.Result())
            return QStringLiteral("Fertig nach %1 s.")
                .arg(QString::fromStdString(rtl::FloatToStrGeneral(r->elapsedMs / 1000.0L, 3, 2)));
        break;
    case model::TStudyStatus::Cancelled:
        return QStringLiteral("Abgebrochen.");
    case model::TStudyStatus::Unreadable:
        return QStringLiteral("Die Werte des unteren Versuchs lassen sich nicht lesen.");
    }
    return {};
}

} // namespace texts
