#include "plots/UFunction.h"
#include "projector/Zoom.h"
#include "start/CommandLine.h"
#include "start/ProgramStart.h"
#include "start/SchoolSettings.h"
#include "session/SessionKeeper.h"
#include "window/URadivon.h"

#include <model/Calculation.h>

#include <AppIdentity.h>
#include <rtl/SysUtils.h>
#include <vcl/Application.h>

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

// Exit code for a command line the program does not understand.
constexpr int kUsageError = 2;
// Exit code when there is no display to show the window on.
constexpr int kNoDisplay = 1;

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

// The exit code when the command line ends the program before the window.
std::optional<int> Answer(const TCommandLine &commandLine, bool understood)
{
    if (!understood) {
        std::fputs(qUtf8Printable(commandLine.UsageError()), stderr);
        return kUsageError;
    }
    if (commandLine.Help()) {
        std::fputs(qUtf8Printable(commandLine.HelpText()), stdout);
        return 0;
    }
    if (commandLine.Version()) {
        std::fputs(qUtf8Printable(TCommandLine::VersionText()), stdout);
        return 0;
    }
    return std::nullopt;
}

// Without any of these Qt finds no screen and aborts as the application
// object is made. A platform named on the command line counts as well.
bool MayHaveDisplay(const QStringList &arguments)
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    return arguments.contains(QStringLiteral("-platform")) || arguments.contains(QStringLiteral("--platform"));
}

QStringList ArgumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Answers --help, --version and a line the program does not understand
// without any GUI, so over ssh too. An unknown option may still be one of
// Qt's own (-style ...): with a display, the GUI's parse decides.
std::optional<int> AnswerBeforeAnyWindow(int &argc, char *argv[], const TCommandLine &early, bool understood,
                                         TLanguage language)
{
    if (understood ? !early.Help() && !early.Version() : MayHaveDisplay(ArgumentsOf(argc, argv)))
        return std::nullopt;
    // Once more with an application object, for the translated texts and
    // the program's name in "Aufruf:".
    QCoreApplication app(argc, argv);
    const TProgramTexts texts(language);
    TCommandLine commandLine;
    return Answer(commandLine, commandLine.Parse(QCoreApplication::arguments()));
}

// --zoom scales everything as a screen's own factor does, so Qt must know
// it before the application object exists. A factor under which the window
// would not fit on the screen is lowered to the largest that fits, and the
// program says so. None: no --zoom.
std::optional<TZoom> Zoom(int argc, char *argv[])
{
    TCommandLine early;
    early.Parse(ArgumentsOf(argc, argv)); // Qt's own options are unknown here; the zoom is read all the same
    const std::optional<double> wanted = early.Zoom();
    if (!wanted)
        return std::nullopt;
    if (*wanted == 1)
        return TZoom{};
    const TZoom zoom = ApplyZoom(argc, argv, *wanted);
    if (zoom.Lowered())
        std::fputs(qUtf8Printable(TCommandLine::ZoomLowered(zoom.wanted, zoom.factor,
                                                            early.Language().value_or(DesktopLanguage()))),
                   stderr);
    return zoom;
}

} // namespace

int main(int argc, char *argv[])
{
    // Before any window: what must be known before Qt makes its application
    // object can be read from here too.
    TCommandLine early;
    const bool understood = early.Parse(ArgumentsOf(argc, argv));
    const TLanguage language = early.Language().value_or(DesktopLanguage());
    if (const std::optional<int> exitCode = AnswerBeforeAnyWindow(argc, argv, early, understood, language))
        return *exitCode;
    // Qt would abort with its own English lines (and 134) as the first
    // application object is made, the zoom's probe included.
    if (!MayHaveDisplay(ArgumentsOf(argc, argv))) {
        std::fputs("wasserstoff: Keine Anzeige gefunden (DISPLAY, WAYLAND_DISPLAY); das Fenster braucht eine "
                   "Desktop-Sitzung.\n",
                   stderr);
        return kNoDisplay;
    }
    const std::optional<TZoom> zoom = Zoom(argc, argv);
    TFunction::SetProjectorLayout(zoom.has_value());

    QApplication app(argc, argv);
    const TProgramStart start(language);

    // Qt's own options (-platform, -style, ...) are gone from the arguments
    // by now.
    TCommandLine commandLine;
    if (const std::optional<int> exitCode = Answer(commandLine, commandLine.Parse(QCoreApplication::arguments())))
        return *exitCode;

    model::Calculation calculation;
    TForm1 form(calculation);
    if (zoom)
        form.SetCaption(ZoomedCaption(form.Caption(), *zoom));
    QuitAfterFirstPaint quitter;
    if (commandLine.QuitAfterStart())
        form.installEventFilter(&quitter);
    form.showMaximized();
    // The keyboard goes to the window at once, also where no window manager
    // hands it over.
    form.activateWindow();
    // The session: kept from the first command on, offered over the shown
    // window. The package check leaves the user's folders alone.
    ConnectLogOpening(form);
    std::unique_ptr<TSessionKeeper> session;
    if (!commandLine.QuitAfterStart())
        QTimer::singleShot(0, &form, [&] {
            vcl::TApplication::Dispatch([&] {
                session = StartSession(form, {commandLine.Fresh(), ReadSchoolSettings().keepSession});
            });
        });
    return app.exec();
}
