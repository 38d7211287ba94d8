/*
 * Builds CSV lines field by field and passes finished text to an atomic write, with the byte order
 * mark as its first part.
 */
#include "export/CsvLine.h"

#include <rtl/SysUtils.h>
#include <vcl/PictureIO.h>

#include <vector>

namespace {

QString CsvField(const QString &field, QChar separator)
{
    if (!field.contains(separator) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n')))
        return field;
    QString quoted = field;
    // Inner quotes are doubled before the outer ones are added: with a semicolon as separator,
    // a;"b" becomes "a;""b""".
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

void WriteCsvFile(const QString &fileName, std::span<const QByteArrayView> parts)
{
    std::vector<QByteArrayView> all;
    all.reserve(parts.size() + 1);
    // The length is given because the array also holds a closing zero, which must not reach the
    // file. The parts are views, so their bytes must stay alive until the write returns.
    all.emplace_back(kUtf8Bom, 3);
    all.insert(all.end(), parts.begin(), parts.end());
    vcl::WriteFileAtomically(fileName, all);
}

void WriteCsvFile(const QString &fileName, const QByteArray &text)
{
    const QByteArrayView part(text);
    WriteCsvFile(fileName, std::span<const QByteArrayView>(&part, 1));
}
