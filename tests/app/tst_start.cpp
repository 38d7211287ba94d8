// The program's command line, run as a user runs it: the real executable
// in a process of its own, headless or with no display at all (over ssh).
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

class TestStart : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void quitAfterStart();
    void withoutDisplay_data();
    void withoutDisplay();
};

namespace {

struct Run {
    bool finished = false;
    int exitCode = -1;
    QString out, err;
};

Run Start(const QStringList &arguments, bool display = true)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (display)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Folders of its own: no session of the user's is offered or written.
    const QTemporaryDir home;
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(WASSERSTOFF_EXECUTABLE), arguments);
    Run r;
    // A window that asked "Programm beenden?" would wait here for ever.
    r.finished = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit;
    if (!r.finished)
        p.kill();
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

void TestStart::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display"); // false: no display variable and no QT_QPA_PLATFORM
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("inOut"); // each must appear on stdout
    QTest::addColumn<QStringList>("inErr"); // each must appear on stderr

    const QStringList help{"Aufruf:", "Optionen:", "--help", "--version", "Zeigt diese Hilfe und endet.",
                           "Schrödingergleichung"};
    for (const bool display : {true, false}) {
        const auto row = [display](const char *name, const QStringList &arguments) -> QTestData & {
            return QTest::newRow(qPrintable(QString::fromLatin1(name) + (display ? "" : "/noDisplay")))
                   << arguments << display;
        };
        row("help", QStringList{"--help"}) << 0 << help << QStringList();
        row("shortHelp", QStringList{"-h"}) << 0 << help << QStringList();
        row("version", QStringList{"--version"})
            << 0 << QStringList{"wasserstoff " WASSERSTOFF_VERSION "\n"} << QStringList();
        row("unknownLongOption", QStringList{"--farbe"})
            << 2 << QStringList()
            << QStringList{"Unbekannte Option „--farbe“.", "„wasserstoff --help“ zeigt die möglichen Optionen."};
        row("unknownShortOption", QStringList{"-x"}) << 2 << QStringList() << QStringList{"Unbekannte Option „-x“."};
        row("unknownBeforeHelp", QStringList{"--farbe", "--help"})
            << 2 << QStringList() << QStringList{"Unbekannte Option „--farbe“."};
        row("valueForFlag", QStringList{"--version=2"})
            << 2 << QStringList() << QStringList{"--version", "wasserstoff --help"};
        // Qt's own options still go to Qt, before the program reads the rest.
        row("qtPlatformThenHelp", QStringList{"-platform", "offscreen", "--help"}) << 0 << help << QStringList();
        row("qtPlatformThenUnknown", QStringList{"-platform", "offscreen", "--farbe"})
            << 2 << QStringList() << QStringList{"Unbekannte Option „--farbe“."};
        row("zoomInHelp", QStringList{"--help"}) << 0 << QStringList{"--zoom <F>", "Beamer", "(F von 1 bis 3)"}
                                                 << QStringList();
        const QStringList badZoom{"--zoom braucht einen Faktor von 1 bis 3, etwa 1,5", "wasserstoff --help"};
        row("zoomAboveThree", QStringList{"--zoom", "3,5"}) << 2 << QStringList() << badZoom;
        row("zoomBelowOne", QStringList{"--zoom=0.5"}) << 2 << QStringList() << badZoom;
        row("zoomNoNumber", QStringList{"--zoom", "groß"}) << 2 << QStringList() << QStringList{"„groß“ ist keiner"};
        row("zoomWithoutValue", QStringList{"--zoom"}) << 2 << QStringList() << QStringList{"zoom"};
    }
}

void TestStart::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, exitCode);
    QFETCH(QStringList, inOut);
    QFETCH(QStringList, inErr);
    const Run r = Start(arguments, display);

    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, exitCode);
    for (const QString &s : inOut)
        QVERIFY2(r.out.contains(s), qPrintable(s + QStringLiteral(" missing in: ") + r.out));
    for (const QString &s : inErr)
        QVERIFY2(r.err.contains(s), qPrintable(s + QStringLiteral(" missing in: ") + r.err));
    if (exitCode == 0) {
        QVERIFY(r.out.endsWith('\n'));
        QVERIFY2(!r.err.contains(QStringLiteral("platform plugin")), qPrintable(r.err));
    } else {
        QCOMPARE(r.out, QString());
    }
    // The smoke check's option is for the package check, not for users.
    QVERIFY(!r.out.contains(QStringLiteral("quit-after-start")));
}

// Shows the window, paints it once and ends by itself with 0; zoomed, too.
void TestStart::quitAfterStart()
{
    for (const QStringList &zoom : {QStringList(), QStringList{"--zoom", "1,5"}, QStringList{"--zoom=2"}}) {
        const Run r = Start(zoom + QStringList{QStringLiteral("--quit-after-start")});
        QVERIFY2(r.finished, qPrintable(zoom.join(' ') + QStringLiteral(": the window did not end by itself")));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString());
    }
}

// Without any display the window cannot open: one German line and 1, not
// Qt's English abort (134), whatever else the line asks for.
void TestStart::withoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("plain") << QStringList();
    QTest::newRow("zoomed") << QStringList{"--zoom", "2"};
    QTest::newRow("smokeCheck") << QStringList{"--quit-after-start"};
}

void TestStart::withoutDisplay()
{
    QFETCH(QStringList, arguments);
    const Run r = Start(arguments, false);
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.startsWith(QStringLiteral("wasserstoff: Keine Anzeige gefunden")), qPrintable(r.err));
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY(r.err.endsWith('\n'));
}

QTEST_GUILESS_MAIN(TestStart)
#include "tst_start.moc"
