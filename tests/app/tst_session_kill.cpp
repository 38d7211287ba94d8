// The real program on an X server of its own, used from the keyboard: the
// tries are on disk as they are made, so killing it (SIGKILL, as a power
// cut would) loses none; the next start offers them, "Fortsetzen" brings
// them back, and "beenden" keeps what the fields show.
#include <session/SessionFile.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>

// Runs the built program twice against one private X server and steers it by synthetic keys alone,
// judging the result by the session file rather than by anything inside the process. initTestCase
// must come first: it fills the display name and the session path, which the helpers then read.
// Both program runs share one temporary home, so the second finds what the first left there. Each
// try is typed, then awaited on disk before the next key goes out, so the kill falls after a known
// number of entries.
class TestSessionKill : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void killedRightAfterACommand();

private:
    // xdotool on the server; its output.
    QString Xdo(const QStringList &arguments);
    bool WaitFor(const std::function<bool()> &done, int ms = 20000);
    // Two xdotool commands in one call: the second names the window that the first found.
    QString FocusedWindowName() { return Xdo({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")}); }
    std::vector<TSessionEntry> Kept();
    void Start(QProcess &program, const QStringList &arguments);
    void Try(const QString &energy, std::size_t entries);

    QProcess xvfb;
    QString display;
    QTemporaryDir home;
    QString sessionFile;
};

void TestSessionKill::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs Xvfb and xdotool");
    QVERIFY(home.isValid());
    // The server picks a free display and says which.
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                         QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                         QStringLiteral("tcp")});
    QVERIFY(xvfb.waitForStarted());
    QVERIFY(WaitFor([this] {
        xvfb.waitForReadyRead(100);
        // The number may arrive in pieces, so output is collected until the line break shows that
        // it is whole.
        display += QString::fromLatin1(xvfb.readAllStandardOutput());
        return display.endsWith(QLatin1Char('\n'));
    }));
    // "99\n" from the server becomes ":99", the form DISPLAY needs.
    display = QLatin1Char(':') + display.trimmed();
    // Must match the XDG_DATA_HOME that Start sets, or Kept would look in the wrong folder.
    sessionFile = home.path() + QStringLiteral("/data/wasserstoff/sitzung.json");
}

void TestSessionKill::cleanupTestCase()
{
    // Nothing to stop if initTestCase skipped before starting the server.
    if (xvfb.state() != QProcess::NotRunning) {
        xvfb.terminate();
        xvfb.waitForFinished(5000);
    }
}

QString TestSessionKill::Xdo(const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), arguments);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Asks done() before looking at the clock, so it runs at least once, then about every 50 ms. It
// may run many times, so a condition with side effects, such as moving the focus, must bear
// repeating.
bool TestSessionKill::WaitFor(const std::function<bool()> &done, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// A file that is missing or yields no session counts as no entries, so a caller that waits just
// asks again.
std::vector<TSessionEntry> TestSessionKill::Kept()
{
    QFile f(sessionFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const TSessionRead read = ReadSessionJson(f.readAll());
    return read.session ? read.session->entries : std::vector<TSessionEntry>{};
}

void TestSessionKill::Start(QProcess &program, const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited platform choice such as "offscreen", or a Wayland session, could keep the
    // window off the test's X server.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), home.path() + QStringLiteral("/etc"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(WASSERSTOFF_EXECUTABLE), arguments);
    QVERIFY(program.waitForStarted());
}

// Energy typed into its field, Enter runs "automatisch"; on disk at once.
void TestSessionKill::Try(const QString &energy, std::size_t entries)
{
    // Selects the old text so that typing replaces it; without this the new energy would be added
    // to it.
    Xdo({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    // "--" ends xdotool's options; otherwise "-13.6057" would be taken for one.
    Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), QStringLiteral("--"), energy});
    Xdo({QStringLiteral("key"), QStringLiteral("Return")});
    // entries is the total expected in the file, not the number added.
    QVERIFY2(WaitFor([&] { return Kept().size() == entries; }),
             qPrintable(QStringLiteral("try %1 not kept").arg(entries)));
}

void TestSessionKill::killedRightAfterACommand()
{
    const QString window = QStringLiteral("Numerische Lösung");
    const QStringList energies{"-13.6057", "-3.4", "-1.5"};
    {
        QProcess program;
        // A failed check leaves the function early; the guard then still ends the program before
        // its QProcess is destroyed.
        const auto end = qScopeGuard([&program] { program.kill(); program.waitForFinished(); });
        Start(program, {QStringLiteral("--neu")});
        QVERIFY2(WaitFor([&] { return FocusedWindowName().startsWith(window); }), "the window never had the focus");
        // To "Berechnung", then from its tab to "Energie in eV".
        Xdo({QStringLiteral("key"), QStringLiteral("ctrl+Tab")});
        Xdo({QStringLiteral("key"), QStringLiteral("Tab")});
        // Waits for 1, 2 and then 3 entries, so all three are on disk before the kill.
        for (int i = 0; i < energies.size(); ++i)
            Try(energies[i], std::size_t(i) + 1);
        program.kill();
        QVERIFY(program.waitForFinished(10000));
        // Qt reports death by a signal as CrashExit; a program that had ended by itself would give
        // NormalExit.
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    }
    const std::vector<TSessionEntry> kept = Kept();
    QCOMPARE(kept.size(), std::size_t(3));
    for (std::size_t i = 0; i < kept.size(); ++i)
        QCOMPARE(QString::fromStdString(kept[i].energyText), energies[int(i)]);

    // Offered, "Fortsetzen" (the default), one try more, "beenden".
    QProcess program;
    const auto end = qScopeGuard([&program] { program.kill(); program.waitForFinished(); });
    Start(program, {});
    QVERIFY2(WaitFor([&] { return FocusedWindowName() == QLatin1String("wasserstoff"); }), "no question at start");
    Xdo({QStringLiteral("key"), QStringLiteral("Return")});
    // Without a window manager nobody hands the focus back after the box.
    QVERIFY(WaitFor([&] {
        // Repeated in each round, since the window may not be there yet when the first search
        // runs.
        Xdo({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^") + window, QStringLiteral("windowfocus")});
        return FocusedWindowName().startsWith(window);
    }));
    // The panel with range and start values is back: past Psi, Psi',
    // xmax, "manuell", Wmax and Schrittzahl to the energy.
    Xdo({QStringLiteral("key"), QStringLiteral("ctrl+Tab")});
    for (int i = 0; i < 7; ++i)
        Xdo({QStringLiteral("key"), QStringLiteral("Tab")});
    // Three restored entries and this one make 4; a session begun afresh would stop at 1.
    Try(QStringLiteral("-0.85"), 4);
    const std::vector<TSessionEntry> more = Kept();
    // The restored entries must come first and unchanged, with the new one behind them.
    QVERIFY(std::equal(kept.begin(), kept.end(), more.begin()));
    QCOMPARE(QString::fromStdString(more.back().energyText), QStringLiteral("-0.85"));
    QCOMPARE(more.back().command, model::TTrialCommand::Automatic);
    // From the field past "W(r)" and "automatisch" to "beenden"; "Ja".
    Xdo({QStringLiteral("type"), QStringLiteral("--"), QStringLiteral("-0.5")});
    for (int i = 0; i < 3; ++i)
        Xdo({QStringLiteral("key"), QStringLiteral("Tab")});
    Xdo({QStringLiteral("key"), QStringLiteral("space")});
    QVERIFY2(WaitFor([&] {
        Xdo({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Best"), QStringLiteral("windowfocus")});
        return FocusedWindowName() == QStringLiteral("Bestätigen");
    }), "no question before the end");
    Xdo({QStringLiteral("key"), QStringLiteral("Return")});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QFile f(sessionFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const TSessionRead last = ReadSessionJson(f.readAll());
    QVERIFY(last.session);
    QCOMPARE(last.session->entries.size(), std::size_t(4));
    // The field's unrun text is kept as typed, "-0.85" followed by "-0.5", while the entries stay
    // at 4.
    QCOMPARE(last.session->fields.energy, QStringLiteral("-0.85-0.5"));
}

// The test itself needs no display; only the program it starts opens windows.
QTEST_GUILESS_MAIN(TestSessionKill)
#include "tst_session_kill.moc"
