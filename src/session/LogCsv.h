// Reading back a Protokoll CSV file this program wrote, under either
// locale (";" and decimal comma, or "," and decimal point), with or without
// the byte order mark, as the commands that made its rows, oldest first.
// The file's own format stays as the page writes it.
#pragma once

#include "session/SessionFile.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Larger files are no Protokoll of a lesson; refused before reading.
inline constexpr qint64 kMostLogCsvBytes = 8 * 1024 * 1024;

struct TLogCsvRead {
    std::vector<TSessionEntry> entries;
    QString problem; // German, empty when the file was read
};

TLogCsvRead ReadLogCsv(const QByteArray &data);
