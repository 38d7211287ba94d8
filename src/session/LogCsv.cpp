/*
 * Turns the text of a saved log table back into the commands that made its rows. The bytes are
 * checked and decoded first, then the heading line decides the separator and the language, and
 * each further line is split and checked field by field up to the empty line that closes the
 * table. Reading is all or nothing: the first problem ends it with a message and no entries. Last,
 * the row numbers are compared with the row count and the order is turned round.
 */
#include "session/LogCsv.h"

#include "start/Language.h"
#include "texts/Texts.h"

#include <model/Calculation.h>
#include <rtl/SysUtils.h>

#include <QCoreApplication>
#include <QStringConverter>

#include <algorithm>

namespace {

// One line's fields; none when a quote is left open (the line was cut).
std::optional<QStringList> Fields(QStringView line, QChar separator)
{
    // Walks the line once; quoted decides whether a separator is text or ends a field. With ";"
    // the line a;"b;c""d" gives two fields, a and b;c"d, and an empty line gives one empty field.
    QStringList out;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c != QLatin1Char('"'))
                field += c;
            else if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"'))
                field += line[++i];
            else
                quoted = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == separator) {
            out << field;
            field.clear();
        } else {
            field += c;
        }
    }
    if (quoted)
        return std::nullopt;
    out << field;
    return out;
}

// Gives nothing for text that is no whole number or does not fit an int, so that the caller can
// name the field in its message.
std::optional<std::int32_t> Integer(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? std::optional<std::int32_t>(v) : std::nullopt;
}

} // namespace

TLogCsvRead ReadLogCsv(const QByteArray &data)
{
    TLogCsvRead out;
    // Drops whatever was gathered, so that a problem never comes together with part of the
    // entries.
    const auto fail = [&out](QString problem) {
        out.entries.clear();
        out.problem = std::move(problem);
        return out;
    };
    if (data.size() > kMostLogCsvBytes)
        return fail(QCoreApplication::translate("LogCsv", "die Datei ist zu groß für ein Protokoll"));
    QByteArrayView bytes(data);
    if (bytes.startsWith(QByteArrayView("\xEF\xBB\xBF")))
        bytes = bytes.sliced(3);
    auto decode = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    if (decode.hasError() || text.contains(QChar(0)))
        return fail(QCoreApplication::translate("LogCsv", "die Datei ist kein Text"));
    if (text.trimmed().isEmpty())
        return fail(QCoreApplication::translate("LogCsv", "die Datei ist leer"));

    QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'));
    for (QStringView &line : lines)
        if (line.endsWith(QLatin1Char('\r'))) // saved again by a spreadsheet program
            line.chop(1);
    // Written in either language, the file is read in either.
    QStringList headings;
    // Stays null until a heading matches, which is how the check after the loops sees that none
    // did.
    QChar separator;
    TLanguage written = Language();
    for (const TLanguage language : {TLanguage::German, TLanguage::English})
        for (const QChar candidate : {QLatin1Char(';'), QLatin1Char(',')})
            if (Fields(lines.front(), candidate) == texts::TrialHeadings(language)) {
                headings = texts::TrialHeadings(language);
                separator = candidate;
                written = language;
            }
    if (separator.isNull())
        return fail(QCoreApplication::translate("LogCsv", "die erste Zeile ist nicht die Überschrift eines Protokolls"));

    std::vector<std::pair<std::int32_t, TSessionEntry>> rows; // with their numbers
    bool ended = false;                                       // the empty line before the brackets
    for (qsizetype n = 1; n < lines.size() && !ended; ++n) {
        const QStringView line = lines[n];
        const QString at = QCoreApplication::translate("LogCsv", "Zeile %1").arg(n + 1);
        // A file cut just after a row also ends in an empty line, because of the last line feed.
        // The empty line therefore counts as the end only when a line with text follows it. A
        // heading, two rows and a final line feed split into four lines; at n = 3 nothing comes
        // after, so ended stays false.
        if (line.isEmpty()) {
            // The bracket lines follow; at least the one for none.
            ended = n + 1 < lines.size() && !lines[n + 1].trimmed().isEmpty();
            break;
        }
        // Tested before the row is added, so a file with exactly the permitted number of rows
        // still passes.
        if (rows.size() >= kMostSessionEntries)
            return fail(QCoreApplication::translate("LogCsv", "mehr als %1 Einträge").arg(kMostSessionEntries));
        const std::optional<QStringList> fields = Fields(line, separator);
        if (!fields)
            return fail(at + QCoreApplication::translate("LogCsv", " ist abgeschnitten"));
        if (fields->size() != headings.size())
            return fail(at + QCoreApplication::translate("LogCsv", " hat %1 statt %2 Felder").arg(fields->size()).arg(headings.size()));
        const QStringList &f = *fields;
        TSessionEntry e;
        const std::optional<std::int32_t> number = Integer(f[0]);
        if (!number)
            return fail(at + QCoreApplication::translate("LogCsv", ": „%1“ ist keine Nummer").arg(f[0]));
        // Command names are compared in the language the heading was found in, whatever language
        // the program is running in.
        if (f[1] == texts::CommandName(model::TTrialCommand::Manual, written))
            e.command = model::TTrialCommand::Manual;
        else if (f[1] != texts::CommandName(model::TTrialCommand::Automatic, written))
            return fail(at + QCoreApplication::translate("LogCsv", ": unbekannter Befehl „%1“").arg(f[1]));
        const auto element = std::find_if(model::kElementNames.begin(), model::kElementNames.end(),
                                          [&](const char *name) { return f[2] == QString::fromUtf8(name); });
        if (element == model::kElementNames.end())
            return fail(at + QCoreApplication::translate("LogCsv", ": unbekanntes Element „%1“").arg(f[2]));
        // The position in the table gives the element: the first name has index 0 and so z = 1.
        e.z = static_cast<std::int32_t>(element - model::kElementNames.begin()) + 1;
        e.energyText = f[3].toStdString();
        const std::optional<std::int32_t> steps = Integer(f[4]);
        if (!steps)
            return fail(at + QCoreApplication::translate("LogCsv", ": die Schrittzahl „%1“ ist keine Zahl").arg(f[4]));
        e.steps = *steps;
        // The range is taken over as text only and no xmax is set. The columns after the eighth
        // hold results of the run and are not read.
        e.rangeText = f[5].toStdString();
        e.psi0Text = f[6].toStdString();
        e.dpsi0Text = f[7].toStdString();
        if (const QString p = EntryProblem(e); !p.isEmpty())
            return fail(at + QStringLiteral(": ") + p);
        rows.emplace_back(*number, std::move(e));
    }
    if (!ended)
        return fail(QCoreApplication::translate("LogCsv", "das Ende des Protokolls fehlt, die Datei ist abgeschnitten"));
    if (rows.empty())
        return fail(QCoreApplication::translate("LogCsv", "das Protokoll hat keine Einträge"));
    // Newest first in the file; numbered 1, 2, ... without gaps.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].first != static_cast<std::int32_t>(rows.size() - i))
            return fail(QCoreApplication::translate("LogCsv", "Zeile %1: die Nummer %2 passt nicht zu den anderen")
                            .arg(i + 2)
                            .arg(rows[i].first));
    // The numbers are dropped after the check: rows numbered 3, 2, 1 leave as the first, second
    // and third entry in reverse.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        out.entries.push_back(std::move(it->second));
    return out;
}
