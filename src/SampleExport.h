// A plot's samples as a CSV file for spreadsheet programs: the regional
// decimal mark, with ";" between fields under a decimal comma and ","
// under a decimal point; UTF-8, "\n" line ends.
#pragma once

#include <QByteArray>
#include <QString>

#include <span>
#include <vector>

struct TSampleColumn {
    QString name;                         // the header field
    std::span<const long double> samples; // not owned
};

// Curves sampled at i * xmax / count, i = 0..count, count + 1 samples in
// the first column; the others hold at least as many.
struct TSampleTable {
    long double xmax = 0; // m
    std::vector<TSampleColumn> columns;
};

// A header line "r in pm" followed by the names, then one line per sample
// index i = 0..count: r = i * xmax / count * 10^12 in pm and each column's
// value there, every number with 21 significant digits, so that it reads
// back to the same extended real.
QByteArray SamplesCsv(const TSampleTable &table);

// Writes that text atomically: the complete new file or nothing. Failures
// raise rtl::Exception with the texts of the picture writers.
void WriteSamplesCsv(const TSampleTable &table, const QString &fileName);
