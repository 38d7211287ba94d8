/*
 * Writes a session as JSON and reads it back, checking every field on the way in. Long double
 * values travel as decimal strings, while counts, flags and the duration are plain JSON values.
 * Reading goes through one Reader, which keeps the first problem and hands out harmless
 * substitutes afterwards, so the code can run on without a test after each field. The session is
 * passed on only if no problem was noted by the end. EntryProblem holds the rules for a single
 * entry and also serves the CSV reader.
 */
#include "session/SessionFile.h"

#include "export/GermanDate.h"

#include <model/Calculation.h>
#include <rtl/SysUtils.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>

#include <cmath>
#include <iterator>

namespace {

// These two words belong to the file format and are not translated; ReadSessionJson compares
// against them, so changing one makes files already saved unreadable.
const QString kAutomatic = QStringLiteral("automatisch");
const QString kManual = QStringLiteral("manuell");

QString Text(const std::string &s) { return QString::fromStdString(s); }

// The exact decimal text the program writes, with a point whatever the
// region, so that a file reads the same under any locale.
QString ExactText(long double v)
{
    // A JSON number would come back as a double and lose digits. 21 significant digits are enough
    // to restore a long double with a 64-bit mantissa exactly.
    std::string text = rtl::FloatToStrDigits(v, 21);
    for (char &c : text)
        if (c == rtl::DecimalSeparator())
            c = '.';
    return Text(text);
}

// Counterpart of ExactText. Besides text that is no number it refuses infinity and NaN, so a value
// it returns is finite.
std::optional<long double> ReadExact(const QString &text)
{
    long double v = 0;
    if (!rtl::TryTextToFloat(rtl::NormalizeNumberEntry(text.toStdString()), v) || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Only tests whether the text can be read and drops the value, because entries keep their numbers
// as text.
bool ReadsAsNumber(const std::string &text)
{
    long double v = 0;
    return rtl::TryTextToFloat(rtl::NormalizeNumberEntry(text), v);
}

// A reader that remembers the first thing missing or of the wrong kind.
class Reader {
public:
    QString problem;

    // A missing key has the type Undefined and so fails the same comparison as a wrong type. The
    // value is returned either way; its conversion then gives an empty text, 0, false or an empty
    // container, and the caller may carry on. Only the first problem is kept, since later ones
    // often merely follow from it.
    QJsonValue Field(const QJsonObject &o, const QString &where, const QString &key, QJsonValue::Type type)
    {
        const QJsonValue v = o.value(key);
        if (v.type() != type && problem.isEmpty())
            problem = QCoreApplication::translate("SessionFile", "%1: „%2“ fehlt oder ist falsch").arg(where, key);
        return v;
    }
    QString String(const QJsonObject &o, const QString &where, const QString &key)
    {
        return Field(o, where, key, QJsonValue::String).toString();
    }
    // The result is within lo and hi even after a problem, which ReadStudy relies on when it uses
    // the element number as an index at once. With limits 1 and 100, both 2.5 and 101 note a
    // problem and give 1. The conversion to an integer comes after the range check, so it cannot
    // overflow.
    std::int32_t Int(const QJsonObject &o, const QString &where, const QString &key, std::int32_t lo,
                     std::int32_t hi)
    {
        const double d = Field(o, where, key, QJsonValue::Double).toDouble();
        if (!(d >= lo && d <= hi) || d != std::floor(d)) {
            if (problem.isEmpty())
                problem = QCoreApplication::translate("SessionFile", "%1: „%2“ liegt nicht zwischen %3 und %4").arg(where, key).arg(lo).arg(hi);
            return lo;
        }
        return static_cast<std::int32_t>(d);
    }
    bool Bool(const QJsonObject &o, const QString &where, const QString &key)
    {
        return Field(o, where, key, QJsonValue::Bool).toBool();
    }
    // Once any problem is noted, here or in an earlier field, the text is no longer examined and 0
    // is returned, so the first message stands.
    long double Exact(const QJsonObject &o, const QString &where, const QString &key)
    {
        const QString text = String(o, where, key);
        if (!problem.isEmpty())
            return 0;
        const std::optional<long double> v = ReadExact(text);
        if (!v)
            problem = QCoreApplication::translate("SessionFile", "%1: „%2“ ist keine Zahl").arg(where, key);
        return v.value_or(0);
    }
};

QJsonObject StudyJson(const model::StudyResult &r)
{
    QJsonArray rows;
    for (const solver::StudyRow &row : r.rows)
        rows.append(QJsonObject{{QStringLiteral("schrittzahl"), row.steps},
                                {QStringLiteral("xmax"), ExactText(row.xmax)},
                                {QStringLiteral("gefunden"), row.found},
                                {QStringLiteral("energie"), ExactText(row.energy)},
                                {QStringLiteral("halbierungen"), row.halvings}});
    // Element number and both bounds are written from the bracket alone, not again from the input;
    // ReadStudy fills both from them. The element's name is not written either, as it follows from
    // the number.
    const model::Bracket &b = r.bracket;
    return {{QStringLiteral("element"), b.z},
            {QStringLiteral("knoten"), b.nodes},
            {QStringLiteral("anzahl"), b.count},
            {QStringLiteral("unten"), ExactText(b.lower)},
            {QStringLiteral("untenText"), Text(b.lowerText)},
            {QStringLiteral("oben"), ExactText(b.upper)},
            {QStringLiteral("obenText"), Text(b.upperText)},
            {QStringLiteral("xmax"), ExactText(r.input.xmax)},
            {QStringLiteral("psi0"), ExactText(r.input.psi0)},
            {QStringLiteral("dpsi0"), ExactText(r.input.dpsi0)},
            {QStringLiteral("exakt"), ExactText(r.exact)},
            {QStringLiteral("dauerMs"), static_cast<double>(r.elapsedMs)},
            {QStringLiteral("zeilen"), rows}};
}

// A study as written; its input's bracket is the bracket's.
model::StudyResult ReadStudy(Reader &r, const QJsonObject &o, const QString &at)
{
    // There is no early return: after a problem the remaining fields get substitutes, and
    // ReadSessionJson discards the whole study. The order of the reads decides which of several
    // problems is reported.
    model::StudyResult s;
    model::Bracket &b = s.bracket;
    b.z = r.Int(o, at, QStringLiteral("element"), 1, static_cast<std::int32_t>(model::kElementNames.size()));
    // Valid without a further check because Int gives at least 1 and at most the number of names;
    // z = 1 picks index 0.
    b.element = model::kElementNames[static_cast<std::size_t>(b.z - 1)];
    b.nodes = r.Int(o, at, QStringLiteral("knoten"), 0, 1000000);
    b.count = r.Int(o, at, QStringLiteral("anzahl"), 1, 1000000);
    b.lower = r.Exact(o, at, QStringLiteral("unten"));
    b.lowerText = r.String(o, at, QStringLiteral("untenText")).toStdString();
    b.upper = r.Exact(o, at, QStringLiteral("oben"));
    b.upperText = r.String(o, at, QStringLiteral("obenText")).toStdString();
    // Values in braces are evaluated from left to right, so if several of the last three are
    // missing, xmax is named before psi0 and psi0 before dpsi0.
    s.input = {b.z, b.lower, b.upper, r.Exact(o, at, QStringLiteral("xmax")), r.Exact(o, at, QStringLiteral("psi0")),
               r.Exact(o, at, QStringLiteral("dpsi0"))};
    s.exact = r.Exact(o, at, QStringLiteral("exakt"));
    const double ms = r.Field(o, at, QStringLiteral("dauerMs"), QJsonValue::Double).toDouble();
    // The upper limit is 2 to the power of 53, up to which a double holds every whole number
    // exactly. Negative and fractional durations are refused as well.
    if (r.problem.isEmpty() && !(ms >= 0 && ms <= 9007199254740992.0 && ms == std::floor(ms)))
        r.problem = QCoreApplication::translate("SessionFile", "%1: „%2“ ist keine Dauer").arg(at, QStringLiteral("dauerMs"));
    // Converting a double outside the integer's range is undefined, so the cast is made only once
    // the value has passed the check.
    s.elapsedMs = r.problem.isEmpty() ? static_cast<std::int64_t>(ms) : 0;
    const QJsonArray rows = r.Field(o, at, QStringLiteral("zeilen"), QJsonValue::Array).toArray();
    // The limit follows the length of kStudySteps, two rows for each step count, so shortening
    // that list also makes longer studies already saved unreadable.
    constexpr auto most = static_cast<qsizetype>(2 * std::size(solver::kStudySteps));
    if (r.problem.isEmpty() && rows.size() > most)
        r.problem = QCoreApplication::translate("SessionFile", "%1: %2 Zeilen, höchstens %3").arg(at).arg(rows.size()).arg(most);
    // The loop condition tests the problem too, so nothing after the first bad row is read.
    for (qsizetype i = 0; i < rows.size() && r.problem.isEmpty(); ++i) {
        const QString line = QCoreApplication::translate("SessionFile", "%1, Zeile %2").arg(at).arg(i + 1);
        const QJsonObject x = rows[i].toObject(); // not an object: its first field is missing
        solver::StudyRow row;
        row.steps = r.Int(x, line, QStringLiteral("schrittzahl"), 1, 1000000);
        row.xmax = r.Exact(x, line, QStringLiteral("xmax"));
        row.found = r.Bool(x, line, QStringLiteral("gefunden"));
        row.energy = r.Exact(x, line, QStringLiteral("energie"));
        row.halvings = r.Int(x, line, QStringLiteral("halbierungen"), 0, solver::kStudyMostHalvings);
        s.rows.push_back(row);
    }
    return s;
}

} // namespace

// Keeps what is needed to repeat the trial and leaves out its number and analysis. The values are
// assigned by position and must follow the order of TSessionEntry's members.
TSessionEntry SessionEntryOf(const model::TrialEntry &e)
{
    return {e.command, e.z, e.energyText, e.rangeText, e.psi0Text, e.dpsi0Text, e.steps, e.xmax};
}

QByteArray SessionJson(const TSession &s)
{
    QJsonArray studies;
    for (const model::StudyResult &r : s.studies)
        studies.append(StudyJson(r));
    QJsonArray entries;
    // The order of the array is the order of the trials; no number is written with an entry.
    for (const TSessionEntry &e : s.entries) {
        QJsonObject o{{QStringLiteral("befehl"), e.command == model::TTrialCommand::Manual ? kManual : kAutomatic},
                      {QStringLiteral("element"), e.z},
                      {QStringLiteral("energie"), Text(e.energyText)},
                      {QStringLiteral("schrittzahl"), e.steps},
                      {QStringLiteral("xmaxText"), Text(e.rangeText)},
                      {QStringLiteral("psi0"), Text(e.psi0Text)},
                      {QStringLiteral("dpsi0"), Text(e.dpsi0Text)}};
        if (e.xmax)
            o.insert(QStringLiteral("xmax"), ExactText(*e.xmax));
        entries.append(o);
    }
    const TSessionFields &f = s.fields;
    // The keys must match those in ReadSessionJson letter for letter, since a key missing there
    // makes the whole file count as damaged. The field texts are stored as they stand, without a
    // check that they are numbers.
    const QJsonObject fields{{QStringLiteral("element"), f.z},
                             {QStringLiteral("energie"), f.energy},
                             {QStringLiteral("xmaxText"), f.range},
                             {QStringLiteral("psi0"), f.psi0},
                             {QStringLiteral("dpsi0"), f.dpsi0},
                             {QStringLiteral("schrittzahl"), f.steps},
                             {QStringLiteral("anzeige"), f.psiShown ? QStringLiteral("Psi") : QStringLiteral("W")},
                             {QStringLiteral("wmax"), f.wmax},
                             {QStringLiteral("wmaxAngewandt"), f.wmaxApplied}};
    const QJsonObject options{{QStringLiteral("fruehereKurven"), s.options.earlierCurves},
                              {QStringLiteral("exakteWerte"), s.options.exactValues},
                              {QStringLiteral("exakteLoesung"), s.options.exactSolution}};
    // QJsonObject sorts its keys, so the order in the file is alphabetical and not the one given
    // here. A new required key needs a higher kSessionVersion and a rule for older files, as the
    // studies have.
    const QJsonObject root{{QStringLiteral("version"), kSessionVersion},
                           {QStringLiteral("gespeichert"), s.saved.toString(Qt::ISODate)},
                           {QStringLiteral("felder"), fields},
                           {QStringLiteral("ansicht"), options},
                           {QStringLiteral("protokoll"), entries},
                           {QStringLiteral("studien"), studies}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Returns an empty text for an entry that can be used, otherwise the first thing wrong with it,
// without saying where; both readers put the line or the entry in front.
QString EntryProblem(const TSessionEntry &e)
{
    if (e.z < 1 || e.z > static_cast<std::int32_t>(model::kElementNames.size()))
        return QCoreApplication::translate("SessionFile", "kein Element %1").arg(e.z);
    if (!ReadsAsNumber(e.energyText))
        return QCoreApplication::translate("SessionFile", "die Energie „%1“ ist keine Zahl").arg(Text(e.energyText));
    // For an automatic trial only element and energy are checked; step count, range and start
    // values are looked at for manual ones alone.
    if (e.command == model::TTrialCommand::Automatic)
        return {};
    if (e.steps < 1 || e.steps > 1000000)
        return QCoreApplication::translate("SessionFile", "die Schrittzahl %1 liegt nicht zwischen 1 und 1000000").arg(e.steps);
    // Pairs each text with the name used for it in the message; the pointers avoid copying the
    // strings and are valid as long as e is.
    const std::pair<const std::string *, const char *> numbers[] = {
        {&e.rangeText, "xmax"}, {&e.psi0Text, "Psi"}, {&e.dpsi0Text, "Psi'"}};
    for (const auto &[text, name] : numbers)
        if (!ReadsAsNumber(*text))
            return QCoreApplication::translate("SessionFile", "%1 „%2“ ist keine Zahl").arg(QString::fromUtf8(name), Text(*text));
    return {};
}

// Works in two stages. Syntax, root object and version are checked first and return at once,
// because nothing else can be read without them; all later problems collect in the Reader and are
// answered once at the end.
TSessionRead ReadSessionJson(const QByteArray &json)
{
    TSessionRead out;
    const auto fail = [&out](QString what) {
        out.problem = {TSessionProblem::Damaged, std::move(what)};
        return out;
    };
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return fail(QCoreApplication::translate("SessionFile", "kein lesbares JSON ab Zeichen %1: %2").arg(error.offset).arg(error.errorString()));
    if (!doc.isObject())
        return fail(QCoreApplication::translate("SessionFile", "kein JSON-Objekt"));
    const QJsonObject root = doc.object();
    const QJsonValue version = root.value(QStringLiteral("version"));
    // A whole number from 1 up is required: 0, 1.5 and "2" as a text all count as damaged.
    if (!version.isDouble() || version.toDouble() < 1 || version.toDouble() != std::floor(version.toDouble()))
        return fail(QCoreApplication::translate("SessionFile", "ohne gültige Versionsnummer"));
    // Comes before any other field is read, because a newer format may differ in all of them and
    // would otherwise be reported as damaged. The comparison is made on the double, so a huge
    // version needs no conversion to an integer.
    if (version.toDouble() > kSessionVersion) {
        out.problem = {TSessionProblem::Newer,
                       QCoreApplication::translate("SessionFile", "Format %1, dieses Programm kennt nur bis %2")
                           .arg(QLocale::c().toString(version.toDouble()))
                           .arg(kSessionVersion)};
        return out;
    }

    Reader r;
    TSession s;
    const QString root_ = QCoreApplication::translate("SessionFile", "Sitzung");
    s.saved = QDateTime::fromString(r.String(root, root_, QStringLiteral("gespeichert")), Qt::ISODate);
    // The test for an earlier problem keeps a missing key from being reported a second time as a
    // bad date.
    if (r.problem.isEmpty() && !s.saved.isValid())
        r.problem = QCoreApplication::translate("SessionFile", "„gespeichert“ ist kein Zeitpunkt");

    const QString where = QCoreApplication::translate("SessionFile", "Felder");
    // If the object is missing, f is empty and each read below fails too, but the message still
    // names the missing object.
    const QJsonObject f = r.Field(root, root_, QStringLiteral("felder"), QJsonValue::Object).toObject();
    s.fields.z = r.Int(f, where, QStringLiteral("element"), 1, static_cast<std::int32_t>(model::kElementNames.size()));
    s.fields.energy = r.String(f, where, QStringLiteral("energie"));
    s.fields.range = r.String(f, where, QStringLiteral("xmaxText"));
    s.fields.psi0 = r.String(f, where, QStringLiteral("psi0"));
    s.fields.dpsi0 = r.String(f, where, QStringLiteral("dpsi0"));
    // The calculator's field starts at 100 steps, while entries in the log are accepted from 1.
    s.fields.steps = r.Int(f, where, QStringLiteral("schrittzahl"), 100, 1000000);
    const QString display = r.String(f, where, QStringLiteral("anzeige"));
    // Compared exactly, so "psi" in small letters is refused.
    if (r.problem.isEmpty() && display != QLatin1String("W") && display != QLatin1String("Psi"))
        r.problem = QCoreApplication::translate("SessionFile", "Felder: „anzeige“ ist weder W noch Psi");
    s.fields.psiShown = display == QLatin1String("Psi");
    s.fields.wmax = r.Int(f, where, QStringLiteral("wmax"), 1, 100);
    s.fields.wmaxApplied = r.Bool(f, where, QStringLiteral("wmaxAngewandt"));

    const QString view = QCoreApplication::translate("SessionFile", "Ansicht");
    const QJsonObject o = r.Field(root, root_, QStringLiteral("ansicht"), QJsonValue::Object).toObject();
    s.options.earlierCurves = r.Bool(o, view, QStringLiteral("fruehereKurven"));
    s.options.exactValues = r.Bool(o, view, QStringLiteral("exakteWerte"));
    s.options.exactSolution = r.Bool(o, view, QStringLiteral("exakteLoesung"));

    const QJsonArray entries = r.Field(root, root_, QStringLiteral("protokoll"), QJsonValue::Array).toArray();
    // Checked before the loop, so an overlong list is refused without reading a single entry.
    if (r.problem.isEmpty() && static_cast<std::size_t>(entries.size()) > kMostSessionEntries)
        r.problem = QCoreApplication::translate("SessionFile", "%1 Einträge, höchstens %2 werden gelesen").arg(entries.size()).arg(kMostSessionEntries);
    for (qsizetype i = 0; i < entries.size() && r.problem.isEmpty(); ++i) {
        const QString at = QCoreApplication::translate("SessionFile", "Eintrag %1").arg(i + 1);
        if (!entries[i].isObject()) {
            r.problem = at + QCoreApplication::translate("SessionFile", ": kein Objekt");
            break;
        }
        const QJsonObject e = entries[i].toObject();
        TSessionEntry entry;
        const QString command = r.String(e, at, QStringLiteral("befehl"));
        if (r.problem.isEmpty() && command != kAutomatic && command != kManual)
            r.problem = at + QCoreApplication::translate("SessionFile", ": unbekannter Befehl „%1“").arg(command);
        // Any other word becomes Automatic here, which does no harm: the problem noted above ends
        // the loop before the entry is stored.
        entry.command = command == kManual ? model::TTrialCommand::Manual : model::TTrialCommand::Automatic;
        entry.z = r.Int(e, at, QStringLiteral("element"), 1, static_cast<std::int32_t>(model::kElementNames.size()));
        entry.energyText = r.String(e, at, QStringLiteral("energie")).toStdString();
        entry.steps = r.Int(e, at, QStringLiteral("schrittzahl"), 1, 1000000);
        entry.rangeText = r.String(e, at, QStringLiteral("xmaxText")).toStdString();
        entry.psi0Text = r.String(e, at, QStringLiteral("psi0")).toStdString();
        entry.dpsi0Text = r.String(e, at, QStringLiteral("dpsi0")).toStdString();
        const QString xmax = r.String(e, at, QStringLiteral("xmax"));
        // Leaves before EntryProblem runs, which would otherwise judge an entry made of
        // substitutes.
        if (!r.problem.isEmpty())
            break;
        entry.xmax = ReadExact(xmax);
        if (!entry.xmax) {
            r.problem = at + QCoreApplication::translate("SessionFile", ": „xmax“ ist keine Zahl");
            break;
        }
        // Int has already settled element and step count; what this adds is that the texts can be
        // read as numbers. An entry with a problem is still appended, but the loop then ends and
        // the session is dropped.
        if (const QString p = EntryProblem(entry); !p.isEmpty())
            r.problem = at + QStringLiteral(": ") + p;
        s.entries.push_back(std::move(entry));
    }

    // Before 2 there were none.
    const QJsonArray studies = version.toDouble() < 2 && !root.contains(QStringLiteral("studien"))
                                   ? QJsonArray()
                                   : r.Field(root, root_, QStringLiteral("studien"), QJsonValue::Array).toArray();
    // Studies share the entries' limit. A version 1 file without the key arrives here with an
    // empty list and passes.
    if (r.problem.isEmpty() && static_cast<std::size_t>(studies.size()) > kMostSessionEntries)
        r.problem = QCoreApplication::translate("SessionFile", "%1 Studien, höchstens %2 werden gelesen").arg(studies.size()).arg(kMostSessionEntries);
    for (qsizetype i = 0; i < studies.size() && r.problem.isEmpty(); ++i)
        s.studies.push_back(ReadStudy(r, studies[i].toObject(), QCoreApplication::translate("SessionFile", "Studie %1").arg(i + 1)));

    // The one place where problems from the Reader are answered. Since s is handed over only after
    // it, a half-read session never leaves the function.
    if (!r.problem.isEmpty())
        return fail(r.problem);
    out.session = std::move(s);
    return out;
}

QString SessionSummary(const TSession &s)
{
    // One entry gives "1 Versuch", none gives "0 Versuche". The count fills %1 first; word, date
    // and time then go in together as %2 to %4, so a percent sign in one of them is not taken for
    // a placeholder.
    const auto n = static_cast<qsizetype>(s.entries.size());
    return QCoreApplication::translate("SessionFile", "%1 %2, zuletzt am %3 um %4")
        .arg(n)
        .arg(n == 1 ? QCoreApplication::translate("SessionFile", "Versuch")
                    : QCoreApplication::translate("SessionFile", "Versuche"),
             ShownDate(s.saved.date()), s.saved.time().toString(QStringLiteral("HH:mm")));
}
