// A date as German readers write it, whatever the machine's locale; in
// English the ISO form, which no reader of English takes the wrong way.
#pragma once

#include "start/Language.h"

#include <QDate>
#include <QLocale>
#include <QString>

inline QString GermanDate(const QDate &date)
{
    return QLocale(QLocale::German).toString(date, QStringLiteral("dd.MM.yyyy"));
}

inline QString ShownDate(const QDate &date)
{
    return Language() == TLanguage::English ? date.toString(Qt::ISODate) : GermanDate(date);
}
