#include "export/CsvLine.h"

#include <rtl/SysUtils.h>

namespace {

QString CsvField(const QString &field, QChar separator)
{
    if (!field.contains(separator) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n')))
        return field;
    QString quoted = field;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString CsvLine(const QStringList &fields)
{
    const QChar separator = QLatin1Char(rtl::CsvSeparator());
    QStringList out;
    for (const QString &f : fields)
        out << CsvField(f, separator);
    return out.join(separator) + QLatin1Char('\n');
}
