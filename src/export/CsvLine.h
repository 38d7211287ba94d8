// One line of a table as CSV for spreadsheet programs: the regional
// separator between fields, a field quoted when it holds the separator, a
// quote or a line end.
#pragma once

#include <QString>
#include <QStringList>

QString CsvLine(const QStringList &fields);
