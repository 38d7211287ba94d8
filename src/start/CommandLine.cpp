/*
 * Declares the program's options to Qt's parser, checks the values that Qt takes as mere text, and
 * words the complaints. Parse comes first, as the getters read what it left in FParser; when it
 * returns false, UsageError builds its message from FComplaint or from the parser's own error.
 * ZoomLowered stands apart: it is static and gets its language as an argument.
 */
#include "start/CommandLine.h"
#include "start/Language.h"

#include <AppIdentity.h>

#include <QCoreApplication>
#include <QLocale>

// An option with a value name, such as "F" or "en|de", takes a value; the others are switches. The
// descriptions are translated here, once, so an object made before a translator is installed keeps
// its untranslated texts.
TCommandLine::TCommandLine()
    : FHelp({QStringLiteral("h"), QStringLiteral("help")}, QCoreApplication::translate("TCommandLine", "Zeigt diese Hilfe und endet.")),
      FVersion({QStringLiteral("v"), QStringLiteral("version")}, QCoreApplication::translate("TCommandLine", "Zeigt die Versionsnummer und endet.")),
      FQuitAfterStart(QStringLiteral("quit-after-start"),
                      QCoreApplication::translate("TCommandLine", "Endet nach dem ersten Zeichnen des Fensters.")),
      FZoom(QStringLiteral("zoom"),
            QCoreApplication::translate("TCommandLine", "Zeigt das ganze Fenster F-mal so groß, etwa 1,5 für den Beamer (F von 1 bis 3)."),
            QStringLiteral("F")),
      FFresh({QStringLiteral("neu"), QStringLiteral("new")},
             QCoreApplication::translate("TCommandLine", "Beginnt neu, ohne anzubieten, die letzte Sitzung fortzusetzen.")),
      FLanguage({QStringLiteral("language"), QStringLiteral("sprache")},
                QCoreApplication::translate("TCommandLine", "Spricht Englisch (en) oder Deutsch (de); ohne die Option Englisch, wenn der "
                               "Desktop Englisch spricht, sonst Deutsch."),
                QStringLiteral("en|de"))
{
    FParser.setApplicationDescription(QCoreApplication::translate("TCommandLine", "Löst die radiale Schrödingergleichung "
                                                     "wasserstoffähnlicher Ionen schrittweise\n"
                                                     "und zeigt die Aufenthaltswahrscheinlichkeit W(r) oder "
                                                     "die Wellenfunktion ψ(r)."));
    // For the package check only: start, paint once, end with 0.
    FQuitAfterStart.setFlags(QCommandLineOption::HiddenFromHelp);
    // The parser stores copies, so flags must be set before this; hiding FQuitAfterStart
    // afterwards would not change the help.
    FParser.addOptions({FHelp, FVersion, FZoom, FFresh, FLanguage, FQuitAfterStart});
}

bool TCommandLine::Parse(const QStringList &arguments)
{
    // Parse may be called again on the same object; an old complaint must not outlast its line.
    FComplaint.clear();
    // parse, unlike process, neither prints nor ends the program; both are left to the caller.
    if (!FParser.parse(arguments))
        return false;
    // Zoom gives none for a missing option and for a bad value alike; isSet tells them apart.
    // "--zoom 5" satisfies the parser and is refused here.
    if (FParser.isSet(FZoom) && !Zoom()) {
        FComplaint = QCoreApplication::translate("TCommandLine", "--zoom braucht einen Faktor von 1 bis 3, etwa 1,5; „%1“ ist keiner.")
                         .arg(FParser.value(FZoom));
        return false;
    }
    if (FParser.isSet(FLanguage) && !Language()) {
        FComplaint = QCoreApplication::translate("TCommandLine", "--language braucht en oder de; „%1“ ist keine Sprache des Programms.")
                         .arg(FParser.value(FLanguage));
        return false;
    }
    return true;
}

// "1,5" as well as "1.5".
std::optional<double> TCommandLine::Zoom() const
{
    if (!FParser.isSet(FZoom))
        return std::nullopt;
    QString text = FParser.value(FZoom).trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // The C locale reads the point whatever the desktop's language is. As the comma was replaced
    // before, "1,500" is 1.5 and not 1500.
    const double factor = QLocale::c().toDouble(text, &ok);
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // too; 1 and 3 themselves are allowed.
    if (!ok || !(factor >= 1 && factor <= 3))
        return std::nullopt;
    return factor;
}

std::optional<TLanguage> TCommandLine::Language() const
{
    if (!FParser.isSet(FLanguage))
        return std::nullopt;
    return LanguageNamed(FParser.value(FLanguage));
}

QString TCommandLine::VersionText() { return QStringLiteral("wasserstoff " WASSERSTOFF_VERSION "\n"); }

QString TCommandLine::UsageError() const
{
    const QStringList unknown = FParser.unknownOptionNames();
    // FComplaint is filled only when the parser had no objection, so the two texts never compete;
    // without it the parser's own says, for example, that a value is missing.
    QString complaint = FComplaint.isEmpty() ? FParser.errorText() : FComplaint;
    if (!unknown.isEmpty()) {
        // In the program's language also for an unknown option.
        const QString &name = unknown.constFirst();
        // Qt gives the name without its dashes: "x" is shown as "-x", "zom" as "--zom". Only the
        // first unknown option is named.
        complaint = QCoreApplication::translate("TCommandLine", "Unbekannte Option „%1%2“.")
                        .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name);
    }
    return QCoreApplication::translate("TCommandLine", "wasserstoff: %1\n„wasserstoff --help“ zeigt die "
                          "möglichen Optionen.\n")
        .arg(complaint);
}

QString TCommandLine::ZoomLowered(double asked, double factor, TLanguage language)
{
    // Before Qt's application object, so without its translators.
    const QLocale locale(language == TLanguage::English ? QLocale::English : QLocale::German);
    // QT_TRANSLATE_NOOP only marks the text for the translation tools; Translated does the lookup.
    // The numbers follow the same language: 1.5 appears as "1,5" in German and "1.5" in English.
    return Translated(language, "TCommandLine",
                      QT_TRANSLATE_NOOP("TCommandLine", "wasserstoff: Mit --zoom %1 passt das Fenster nicht auf den "
                                                        "Bildschirm; es wird %2-mal so groß.\n"))
        .arg(locale.toString(asked), locale.toString(factor));
}
