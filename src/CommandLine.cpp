/*
 * Declares the program's options to a Qt parser and words its complaints in German. The
 * constructor registers the options, Parse reads the arguments, and UsageError draws on what the
 * parser recorded, so it belongs after a failed Parse.
 */
#include "CommandLine.h"

#include <AppIdentity.h>

TCommandLine::TCommandLine()
    : FHelp({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Zeigt diese Hilfe und endet.")),
      FVersion({QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Zeigt die Versionsnummer und endet.")),
      FQuitAfterStart(QStringLiteral("quit-after-start"),
                      QStringLiteral("Endet nach dem ersten Zeichnen des Fensters."))
{
    FParser.setApplicationDescription(QStringLiteral("Löst die radiale Schrödingergleichung "
                                                     "wasserstoffähnlicher Ionen schrittweise\n"
                                                     "und zeigt die Aufenthaltswahrscheinlichkeit W(r) oder "
                                                     "die Wellenfunktion ψ(r)."));
    // For the package check only: start, paint once, end with 0.
    FQuitAfterStart.setFlags(QCommandLineOption::HiddenFromHelp);
    // The parser keeps copies of the options, so the hidden flag has to be set before this call.
    FParser.addOptions({FHelp, FVersion, FQuitAfterStart});
}

// parse(), unlike process(), neither prints nor exits: errors, help and version are left to the
// caller.
bool TCommandLine::Parse(const QStringList &arguments) { return FParser.parse(arguments); }

QString TCommandLine::VersionText() { return QStringLiteral("wasserstoff " WASSERSTOFF_VERSION "\n"); }

QString TCommandLine::UsageError() const
{
    const QStringList unknown = FParser.unknownOptionNames();
    QString complaint = FParser.errorText();
    if (!unknown.isEmpty()) {
        // In German also for an unknown option.
        const QString &name = unknown.constFirst();
        // The parser gives names without dashes, so they are put back by length: x becomes -x, foo
        // becomes --foo. Only the first unknown option is named.
        complaint = QStringLiteral("Unbekannte Option „%1%2“.")
                        .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name);
    }
    return QStringLiteral("wasserstoff: %1\n„wasserstoff --help“ zeigt die "
                          "möglichen Optionen.\n")
        .arg(complaint);
}
