// The program's options. Read once before any window exists, so that
// --help, --version and a mistyped option answer without a display, and
// once more after Qt has taken its own options (-platform, -style, ...).
// A new option: a member here, declared in the constructor, read in main.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

enum class TLanguage;

class TCommandLine {
public:
    TCommandLine();

    // False when the line holds something the program does not understand.
    bool Parse(const QStringList &arguments);

    bool Help() const { return FParser.isSet(FHelp); }
    bool Version() const { return FParser.isSet(FVersion); }
    bool QuitAfterStart() const { return FParser.isSet(FQuitAfterStart); }
    // --neu, --new: a new session without the question about the last one.
    bool Fresh() const { return FParser.isSet(FFresh); }
    // --zoom F: the whole window F times as large (1 to 3), as on a screen
    // of that scale; none without the option.
    std::optional<double> Zoom() const;
    // --language en|de (--sprache): the language asked for; none without
    // the option.
    std::optional<TLanguage> Language() const;

    // The texts for stdout: the help and the version line.
    QString HelpText() const { return FParser.helpText(); }
    static QString VersionText();
    // The complaint for stderr after a failed Parse, in the program's
    // language, with the pointer to --help.
    QString UsageError() const;
    // For stderr when --zoom asks for more than fits on the screen.
    static QString ZoomLowered(double asked, double factor, TLanguage language);

private:
    QCommandLineParser FParser;
    QCommandLineOption FHelp;
    QCommandLineOption FVersion;
    QCommandLineOption FQuitAfterStart;
    QCommandLineOption FZoom;
    QCommandLineOption FFresh;
    QCommandLineOption FLanguage;
    QString FComplaint; // of a value the parser took but the program does not
};
