// A plot's samples as a CSV file for spreadsheet programs: the regional
// decimal mark, with ";" between fields under a decimal comma and ","
// under a decimal point; UTF-8, "\n" line ends.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class TFunction;

struct TSampleColumn {
    QString name;           // the header field
    const TFunction *plot;  // not owned
};

// A header line "r in pm" followed by the names, then one line per sample
// index i = 0..Count of the first column's plot: r = i * XMax / Count *
// 10^12 in pm and each column's value there, every number with 21
// significant digits, so that it reads back to the same extended real.
// Columns hold at least as many samples as the first.
QByteArray SamplesCsv(const std::vector<TSampleColumn> &columns);

// Writes that text atomically: the complete new file or nothing. Failures
// raise rtl::Exception with the texts of the picture writers.
void WriteSamplesCsv(const std::vector<TSampleColumn> &columns, const QString &fileName);
