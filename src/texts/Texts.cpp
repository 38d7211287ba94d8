#include "texts/Texts.h"

#include <model/Calculation.h>
#include <solver/RunAnalysis.h>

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

// ---- Turning the energy

QString ReadoutName() { return QStringLiteral("Verlauf am Ende"); }

QString Readout(int nodes, solver::TEnding ending)
{
    QString end;
    switch (ending) {
    case solver::TEnding::Decays:
        end = QStringLiteral("klingt ab");
        break;
    case solver::TEnding::RunsAwayUp:
        end = QStringLiteral("läuft weg nach oben");
        break;
    case solver::TEnding::RunsAwayDown:
        end = QStringLiteral("läuft weg nach unten");
        break;
    }
    return (nodes == 1 ? QStringLiteral("1 Knoten") : QStringLiteral("%1 Knoten").arg(nodes)) +
           QStringLiteral(", ") + end;
}

// ---- Protokoll

// ---- Auswertung

} // namespace texts
