// CSV for spreadsheet programs: a line of a table with the regional
// separator between fields, a field quoted when it holds the separator, a
// quote or a line end; and the files the program writes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <span>

QString CsvLine(const QStringList &fields);

// Every CSV file the program writes: a UTF-8 byte order mark, so that
// spreadsheet programs on any system read umlauts as such, then the text;
// atomically, the complete new file or nothing. Failures raise
// rtl::Exception with the texts of the picture writers.
inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
void WriteCsvFile(const QString &fileName, std::span<const QByteArrayView> parts);
void WriteCsvFile(const QString &fileName, const QByteArray &text);
