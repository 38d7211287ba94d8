// A plot's samples as a CSV file for spreadsheet programs: the regional
// decimal mark, with ";" between fields under a decimal comma and ","
// under a decimal point; UTF-8, "\n" line ends.
#pragma once

#include "export/CsvLine.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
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
// back to the same extended real. With every = k > 1 only i = 0, k, 2k,
// ... and count itself, the lines of the full text.
QByteArray SamplesCsv(const TSampleTable &table, std::int32_t every = 1);

// The k that leaves about kThinnedLines lines of count + 1 samples; 1 when
// there are no more than that.
inline constexpr std::int32_t kThinnedLines = 1000;
std::int32_t ThinningStep(std::int32_t count);
// The sample lines SamplesCsv writes with every.
std::int32_t SampleLines(std::int32_t count, std::int32_t every);

// Writes that text as a CSV file (WriteCsvFile).
void WriteSamplesCsv(const TSampleTable &table, const QString &fileName, std::int32_t every = 1);
