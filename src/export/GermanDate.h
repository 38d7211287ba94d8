// A date as German readers write it, whatever the machine's locale.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

inline QString GermanDate(const QDate &date)
{
    return QLocale(QLocale::German).toString(date, QStringLiteral("dd.MM.yyyy"));
}
