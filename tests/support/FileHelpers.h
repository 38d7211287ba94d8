// Reading, writing and listing files in the tests that save something.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

// The whole file, or nothing when it cannot be read.
inline QByteArray Contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A CSV file as the program writes it, without the byte order mark it
// starts with; empty when the mark is missing.
inline QByteArray CsvContents(const QString &path)
{
    const QByteArray all = Contents(path);
    return all.startsWith("\xEF\xBB\xBF") ? all.mid(3) : QByteArray();
}

inline void Put(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Everything in folder, hidden files too, so a left-over temporary shows.
inline QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
