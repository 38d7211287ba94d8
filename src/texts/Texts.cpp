#include "texts/Texts.h"

#include <model/Calculation.h>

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

} // namespace texts
