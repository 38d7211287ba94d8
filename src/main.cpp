#include "URadivon.h"

#include <AppIdentity.h>
#include <rtl/SysUtils.h>

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace {

// Exit code for a command line the program does not understand.
constexpr int kUsageError = 2;

// Ends the event loop once the window has painted for the first time,
// without the closing question: the installed package's smoke check.
class QuitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            startTimer(0); // fires after the whole paint pass, children included
        }
        return false;
    }
    // Ends the event loop as it stands: no window closes, nothing asks.
    void timerEvent(QTimerEvent *) override { QCoreApplication::exit(0); }
};

// The parser's complaint, in German also for an unknown option.
QString UsageError(const QCommandLineParser &parser)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.isEmpty())
        return parser.errorText();
    const QString &name = unknown.constFirst();
    return QStringLiteral("Unbekannte Option „%1%2“.")
        .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(WASSERSTOFF_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(WASSERSTOFF_APP_ID));
    // The program speaks German whatever the user's language.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    // Qt's own options (-platform, -style, ...) are gone from the arguments
    // by now.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Löst die radiale Schrödingergleichung wasserstoffähnlicher Ionen schrittweise\n"
                       "und zeigt die Aufenthaltswahrscheinlichkeit W(r) oder die Wellenfunktion ψ(r)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Zeigt diese Hilfe und endet."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Zeigt die Versionsnummer und endet."));
    // For the package check only: start, paint once, end with 0.
    QCommandLineOption quitAfterStart(QStringLiteral("quit-after-start"),
                                      QStringLiteral("Endet nach dem ersten Zeichnen des Fensters."));
    quitAfterStart.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({help, version, quitAfterStart});
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "wasserstoff: %s\n„wasserstoff --help“ zeigt die möglichen Optionen.\n",
                     qUtf8Printable(UsageError(parser)));
        return kUsageError;
    }
    if (parser.isSet(help)) {
        std::fputs(qUtf8Printable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("wasserstoff %s\n", WASSERSTOFF_VERSION);
        return 0;
    }

    const QString point = QLocale::system().decimalPoint();
    rtl::SetDecimalSeparator(point.size() == 1 && point.at(0).unicode() < 128 ? point.at(0).toLatin1() : ',');

    TForm1 form;
    QuitAfterFirstPaint quitter;
    if (parser.isSet(quitAfterStart))
        form.installEventFilter(&quitter);
    form.showMaximized();
    // The keyboard goes to the window at once, also where no window manager
    // hands it over.
    form.activateWindow();
    return app.exec();
}
