// A careless user at the real window: seeded random clicks, keys, typed
// garbage, held arrows, resizes and menus, with checks after every step.
// MONKEY_SEED and MONKEY_STEPS choose the run; a failure prints the seed and
// the last steps (MONKEY_LOG_LINES, 30) so that the run can be repeated. MONKEY_REAL_BOXES=1 lets
// the layer show its real message boxes, answered by keys and clicks after
// a random moment, so that their own event loops run as for a user.
#include "WindowFixture.h"

#include <export/UMyPopupmenu.h>
#include <vcl/Application.h>
#include <vcl/ExtDlgs.h>
#include <vcl/Printers.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <random>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
// Set only when the sanitizer's header is there as well. Both calls of the death callback in run()
// depend on it, so that other builds need no sanitizer runtime.
#define MONKEY_SANITIZER_CALLBACK 1
#endif

namespace {

// Declared ahead because StepLimitMs uses it before its definition.
unsigned long long EnvNumber(const char *name, unsigned long long fallback);

// What a user may wait for one action: 2 s. A Debug build under ASan and
// UBSan runs several times slower than the program users get, and on a
// small CI machine it would miss that by its own cost, not the program's;
// there the limit is five times as long. MONKEY_STEP_LIMIT_MS overrides it.
qint64 StepLimitMs()
{
#ifdef __SANITIZE_ADDRESS__
    constexpr unsigned long long kDefault = 10000;
#else
    constexpr unsigned long long kDefault = 2000;
#endif
    // The environment is read on the first call only; a later change of the variable has no effect
    // on the run.
    static const auto limit = static_cast<qint64>(EnvNumber("MONKEY_STEP_LIMIT_MS", kDefault));
    return limit;
}

// An unset or empty variable gives the fallback. Text that does not start with a number gives 0,
// not the fallback, and "12x" gives 12, as strtoull reads it.
unsigned long long EnvNumber(const char *name, unsigned long long fallback)
{
    const char *text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

// The run's story, printed however it ends badly.
std::deque<QString> gLog;
// The log and the seed are globals because the terminate handler and the sanitizer's callback take
// no arguments and so cannot reach the test object.
unsigned long long gSeed = 0;

// Writes to stderr and leaves the log as it is. It has the signature the sanitizer expects of a
// death callback, so it can be passed there directly.
void PrintLog()
{
    std::fprintf(stderr, "monkey: seed %llu, last %zu steps:\n", gSeed, gLog.size());
    for (const QString &line : gLog)
        std::fprintf(stderr, "  %s\n", qPrintable(line));
}

} // namespace

// One slot, run(), drives everything: it sets up window and responders, then alternates Step,
// which does one random action, with Check, which tests the state left behind. Boxes opened during
// a step are answered from inside their own loops, by the responder or by AnswerRealBox. These
// callbacks share the generator, the counters and the waited time with the step that is still
// running.
class TestMonkey : public QObject {
    Q_OBJECT
private slots:
    void run();

private:
    // Gives 0 to n - 1. n must not be 0, as the remainder would be undefined; callers with a size
    // that may be 0 check or raise it first.
    unsigned Pick(unsigned n) { return static_cast<unsigned>(rng() % n); }
    // Pick(100) gives 0 to 99, so Chance(20) is true for the 20 values 0 to 19.
    bool Chance(unsigned percent) { return Pick(100) < percent; }
    void Note(const QString &what);
    QString RandomText();
    QString NumberText();
    void Step();
    void Check(long long index, qint64 ms);
    void AnswerRealBox();

    // The only source of chance. Each draw moves the sequence on, so adding, removing or
    // reordering a Pick or Chance gives every seed a different run from that point.
    std::mt19937_64 rng;
    WindowFixture fx;
    // This and the confirmations are only counted for the closing line; no check depends on them.
    int errorBoxes = 0;
    int confirmations = 0;
    // Not reset between steps: one box opened above another is enough for Check to fail.
    int nestedBoxes = 0;
    // QFAIL only leaves the function it stands in, so the loop in run() needs this flag to stop.
    bool failed = false;
    qint64 waited = 0; // the monkey's own pause in a step
    // A QPointer becomes null when its box is deleted, so a new box at the same address is not
    // taken for the old one.
    QPointer<QWidget> pendingBox;
    // Timer ticks of 4 ms left before the box is answered.
    int answerTicks = 0;
    QElapsedTimer reading; // how long the monkey looks at the open box
};

void TestMonkey::Note(const QString &what)
{
    // Read once, at the first note. With 0, each line is dropped as soon as it is added, which is
    // why run() asks whether the log is empty.
    static const std::size_t keep = EnvNumber("MONKEY_LOG_LINES", 30);
    gLog.push_back(what);
    if (gLog.size() > keep)
        gLog.pop_front();
}

// Picks one of three groups with equal chance, then an entry of it. The field is not looked at, so
// an energy may well land in a field for whole numbers; decimal commas and points are mixed on
// purpose of variety.
QString TestMonkey::NumberText()
{
    static const char *const kEnergies[] = {"-13,6", "-3.4", "-1,51", "-0,85", "-54,4", "-122,4", "-0,5", "-30"};
    static const char *const kRanges[] = {"100", "250,5", "500", "1000", "2000", "50", "5000"};
    static const char *const kCounts[] = {"5", "11", "100", "1000", "20000", "100000", "50", "99"};
    switch (Pick(3)) {
    case 0:
        return kEnergies[Pick(std::size(kEnergies))];
    case 1:
        return kRanges[Pick(std::size(kRanges))];
    default:
        return kCounts[Pick(std::size(kCounts))];
    }
}

QString TestMonkey::RandomText()
{
    if (Chance(60))
        return NumberText();
    static const QString kChars = QStringLiteral("0123456789.,-+eE abcxyzQ");
    // Mostly 1 to 8 characters, in 5 of 100 cases 100 to 299. As random characters come in only 40
    // of 100 calls, about 2 in 100 texts are long.
    const int length = Chance(5) ? 100 + static_cast<int>(Pick(200)) : 1 + static_cast<int>(Pick(8));
    QString text;
    for (int i = 0; i < length; ++i)
        text += kChars[Pick(static_cast<unsigned>(kChars.size()))];
    return text;
}

void TestMonkey::Step()
{
    TForm1 &f = *fx.form;
    // Taken before the action and null when no widget has the focus; typing then skips the step,
    // while the command keys go to the form.
    QWidget *focus = QApplication::focusWidget();
    // Twelve equal chances. Typing and command keys have two numbers each and so come twice as
    // often as the others. A case whose control is hidden returns without a note, and run() still
    // checks the window afterwards.
    switch (Pick(12)) {
    case 0: { // any visible control, anywhere in it
        QList<QWidget *> visible;
        // Windows among the children, such as popups, are left out. The size test keeps Pick from
        // getting 0 as its range.
        for (QWidget *w : f.findChildren<QWidget *>())
            if (w->isVisible() && !w->isWindow() && w->width() > 0 && w->height() > 0)
                visible << w;
        if (visible.isEmpty())
            return;
        QWidget *w = visible[Pick(static_cast<unsigned>(visible.size()))];
        const QPoint p(Pick(w->width()), Pick(w->height()));
        Note(QStringLiteral("click %1 (%2) at %3,%4").arg(w->metaObject()->className(), w->objectName()).arg(p.x()).arg(p.y()));
        QTest::mouseClick(w, Chance(90) ? Qt::LeftButton : Qt::MiddleButton, {}, p);
        break;
    }
    case 1: { // a plot, left or right
        TFunction *plot = Chance(50) ? &fx.window->WPlot() : &fx.window->PsiPlot();
        if (!plot->isVisible())
            return;
        // A visible plot may still have no width or height after a tiny resize; max keeps the
        // range at 1 or more.
        const QPoint p(Pick(std::max(1, plot->width())), Pick(std::max(1, plot->height())));
        const bool right = Chance(50);
        Note(QStringLiteral("%1-click plot %2 at %3,%4").arg(right ? "right" : "left", plot->Name()).arg(p.x()).arg(p.y()));
        QTest::mouseClick(plot, right ? Qt::RightButton : Qt::LeftButton, {}, p);
        // The menu has to be dealt with in the same step, since run() closes a popup that is still
        // open.
        if (QWidget *popup = QApplication::activePopupWidget()) {
            if (Chance(50)) {
                Note(QStringLiteral("  menu: Escape"));
                QTest::keyClick(popup, Qt::Key_Escape);
            } else {
                Note(QStringLiteral("  menu: save, dialog cancelled"));
                // Down moves to an entry and Return triggers it. The save dialog that follows is
                // cancelled by the responder set in run().
                QTest::keyClick(popup, Qt::Key_Down);
                QTest::keyClick(popup, Qt::Key_Return);
            }
        }
        break;
    }
    case 2: { // hold a spin arrow
        TMySpinEdit *edit = Chance(50) ? f.Wmax() : f.Steps();
        if (!edit->isVisible())
            return;
        QToolButton *b = Chance(50) ? edit->UpButton() : edit->DownButton();
        const int ms = static_cast<int>(Pick(700));
        Note(QStringLiteral("hold %1 arrow of %2 for %3 ms").arg(b == edit->UpButton() ? "up" : "down", edit->Hint()).arg(ms));
        QTest::mousePress(b, Qt::LeftButton);
        // Set before the wait, not after it: a box answered during the wait adds its reading time
        // to this value, and a later assignment would wipe that out.
        waited = ms;
        // qWait keeps the event loop running, so timers go on while the button is held down; a
        // plain sleep would stop them.
        QTest::qWait(ms);
        QTest::mouseRelease(b, Qt::LeftButton);
        break;
    }
    case 3:
    case 4: { // type into the focused control
        if (!focus)
            return;
        const QString text = RandomText();
        const bool replace = Chance(70);
        Note(QStringLiteral("type %1\"%2\" into %3").arg(replace ? "over all " : "", text.left(60), focus->metaObject()->className()));
        if (replace)
            QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        // The focus is asked for again because Ctrl+A may have moved it; with no focus left the
        // text goes to the form.
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : &f, text);
        break;
    }
    case 5:
    case 6: { // navigation and command keys
        static const Qt::Key kKeys[] = {Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Up,
                                        Qt::Key_Down, Qt::Key_Left,    Qt::Key_Right,  Qt::Key_Space,  Qt::Key_Backspace};
        const Qt::Key key = kKeys[Pick(std::size(kKeys))];
        QWidget *target = focus ? focus : &f;
        Note(QStringLiteral("key %1 on %2").arg(QKeySequence(key).toString(), target->metaObject()->className()));
        // A real keyboard sends Backtab as Shift+Tab, so the modifier goes with it.
        QTest::keyClick(target, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        break;
    }
    case 7: { // tabs
        const int i = static_cast<int>(Pick(static_cast<unsigned>(f.PageControl1->TabBar()->count())));
        Note(QStringLiteral("tab %1").arg(i));
        QTest::mouseClick(f.PageControl1->TabBar(), Qt::LeftButton, {}, f.PageControl1->TabBar()->tabRect(i).center());
        break;
    }
    case 8: { // resize
        // One in five widths is from 1 to 50 and the rest from 1 to 4000, so very small windows
        // come up far more often than an even draw would give. The height is drawn separately,
        // which also yields long, thin shapes.
        const int w = Chance(20) ? 1 + static_cast<int>(Pick(50)) : 1 + static_cast<int>(Pick(4000));
        const int h = Chance(20) ? 1 + static_cast<int>(Pick(50)) : 1 + static_cast<int>(Pick(3000));
        Note(QStringLiteral("resize to %1 x %2").arg(w).arg(h));
        f.resize(w, h);
        break;
    }
    case 9: { // element
        if (!f.ComboBox1->isVisible())
            return;
        if (Chance(50)) {
            const Qt::Key key = Chance(50) ? Qt::Key_Up : Qt::Key_Down;
            Note(QStringLiteral("element: %1").arg(key == Qt::Key_Up ? "Up" : "Down"));
            f.ComboBox1->setFocus();
            QTest::keyClick(f.ComboBox1, key);
        } else {
            const int i = static_cast<int>(Pick(static_cast<unsigned>(f.ComboBox1->count())));
            Note(QStringLiteral("element from list: %1").arg(i));
            f.ComboBox1->showPopup();
            if (QWidget *popup = QApplication::activePopupWidget()) {
                // This only marks the row; the Return that follows makes the choice, as it would
                // for a user.
                f.ComboBox1->view()->setCurrentIndex(f.ComboBox1->model()->index(i, 0));
                QTest::keyClick(f.ComboBox1->view(), Qt::Key_Return);
                (void)popup;
            }
        }
        break;
    }
    case 10: { // display mode
        if (!f.RadioGroup1->isVisible())
            return;
        const int i = static_cast<int>(Pick(2));
        Note(QStringLiteral("display mode %1").arg(i));
        QTest::mouseClick(f.RadioGroup1->Button(i), Qt::LeftButton);
        break;
    }
    default: { // a command button with a plausible field first
        if (!f.Button1->isVisible())
            return;
        // Either button may be hidden on its own, hence the second test of visibility after the
        // draw.
        vcl::TButton *b = Chance(50) ? f.Button1 : f.Button3;
        if (!b->isVisible())
            return;
        Note(QStringLiteral("click %1").arg(b->text()));
        QTest::mouseClick(b, Qt::LeftButton);
        break;
    }
    }
}

void TestMonkey::Check(long long index, qint64 ms)
{
    // QFAIL returns from the lambda only. Each caller therefore writes "return fail(...)", so that
    // the first problem found ends Check.
    const auto fail = [&](const QString &what) {
        PrintLog();
        failed = true;
        QFAIL(qPrintable(QStringLiteral("step %1: %2").arg(index).arg(what)));
    };
    // Step has returned by now, so each modal scope it opened must be closed again.
    if (vcl::TModalScope::Open() != 0)
        return fail(QStringLiteral("a box is left open"));
    // MostOpen keeps the highest count since the reset before the step, so it also shows nested
    // boxes that have been closed since.
    if (vcl::TModalScope::MostOpen() > 1 || nestedBoxes > 0)
        return fail(QStringLiteral("%1 boxes open at once").arg(vcl::TModalScope::MostOpen()));
    if (QApplication::activeModalWidget())
        return fail(QStringLiteral("a modal window stays open"));
    bool answered = false;
    // A queued call is delivered only by the event loop, so the flag turns true only if
    // processEvents really handles events.
    QMetaObject::invokeMethod(qApp, [&answered] { answered = true; }, Qt::QueuedConnection);
    QApplication::processEvents();
    if (!answered)
        return fail(QStringLiteral("the window does not answer"));
    // The limit itself already fails: with 2000, a step of 1999 ms passes and one of 2000 ms does
    // not.
    if (ms >= StepLimitMs())
        return fail(QStringLiteral("the step took %1 ms").arg(ms));
}

// Runs from a timer, also inside a box's own loop.
void TestMonkey::AnswerRealBox()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    // The first tick that sees a box draws the reading time, counts the box and notes its text;
    // later ticks for the same box skip this and only count down.
    if (modal != pendingBox) {
        pendingBox = modal;
        // 0 to 24 ticks: with 0 the box is answered in this very tick, with 24 about 96 ms later.
        answerTicks = static_cast<int>(Pick(25));
        reading.start();
        if (vcl::TModalScope::Open() > 1)
            ++nestedBoxes;
        // Null for a modal window that is no message box. Such a window is noted by its class name
        // and counted as a confirmation.
        auto *box = qobject_cast<QMessageBox *>(modal);
        Note(QStringLiteral("  box: %1").arg(box ? box->text() : QString::fromLatin1(modal->metaObject()->className())));
        if (box && box->icon() == QMessageBox::Critical)
            ++errorBoxes;
        else
            ++confirmations;
    }
    if (answerTicks-- > 0)
        return;
    // Reading is the user's time, not the program's.
    waited += reading.elapsed();
    auto *box = qobject_cast<QMessageBox *>(modal);
    if (!box) {
        Note(QStringLiteral("  window closed with Escape"));
        QTest::keyClick(modal, Qt::Key_Escape);
        return;
    }
    const QList<QAbstractButton *> buttons = box->buttons();
    // With several buttons 60 of 100 answers are clicks, 28 Enter and 12 Escape. With a single
    // button the first test fails before its draw, leaving 70 to 30.
    if (buttons.size() > 1 && Chance(60)) {
        QAbstractButton *b = buttons[Pick(static_cast<unsigned>(buttons.size()))];
        Note(QStringLiteral("  answered %1 by click").arg(b->text()));
        QTest::mouseClick(b, Qt::LeftButton);
    } else if (Chance(70)) {
        Note(QStringLiteral("  answered by Enter"));
        QTest::keyClick(box, Qt::Key_Return);
    } else {
        Note(QStringLiteral("  answered by Escape"));
        QTest::keyClick(box, Qt::Key_Escape);
        if (QApplication::activeModalWidget() == box && buttons.size() == 1)
            QTest::keyClick(box, Qt::Key_Return); // one OK button: Escape may do nothing
    }
}

namespace {
// The handler that was there before; messages that are not filtered out are passed on to it.
QtMessageHandler gQtHandler = nullptr;
// The offscreen platform's notes on every popup say nothing about the program.
void QuietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Both the type and the beginning of the text must match, so other warnings still get through.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    gQtHandler(type, context, message);
}
} // namespace

void TestMonkey::run()
{
    gQtHandler = qInstallMessageHandler(QuietHandler);
    gSeed = EnvNumber("MONKEY_SEED", 1);
    const unsigned long long steps = EnvNumber("MONKEY_STEPS", 300);
    rng.seed(gSeed);
    // An exception that leaves an event handler may end the process before QtTest can report it;
    // this handler prints the steps first.
    std::set_terminate([] {
        std::fprintf(stderr, "monkey: terminated (an exception escaped to Qt?)\n");
        PrintLog();
        std::abort();
    });
#ifdef MONKEY_SANITIZER_CALLBACK
    __sanitizer_set_death_callback(PrintLog);
#endif
    fx.SetUp();
    TForm1 &f = *fx.form;
    // Called in place of showing a box and returns the button that would have been pressed.
    vcl::SetBoxResponder([this](const vcl::TBoxRequest &r) {
        if (vcl::TModalScope::Open() > 1)
            ++nestedBoxes;
        // An error is acknowledged with OK; anything else is taken as a question, with Ja in 20 of
        // 100 cases.
        if (r.kind == vcl::TBoxKind::Error) {
            ++errorBoxes;
            Note(QStringLiteral("  error box: %1").arg(r.text));
            // Read it for a moment: timers run on in the box's loop.
            if (Chance(20)) {
                const int ms = static_cast<int>(Pick(60));
                QTest::qWait(ms);
                // The pause is the monkey's own, so it is added to the time that run() takes off
                // the step.
                waited += ms;
            }
            return vcl::mrOk;
        }
        ++confirmations;
        const bool yes = Chance(20);
        Note(QStringLiteral("  confirmation answered %1").arg(yes ? "Ja" : "Nein"));
        return yes ? vcl::mrYes : vcl::mrNo;
    });
    const bool realBoxes = EnvNumber("MONKEY_REAL_BOXES", 0) != 0;
    // Without a responder the boxes open for real, and the timer below has to answer them.
    if (realBoxes)
        vcl::SetBoxResponder(nullptr);
    // Whatever modal window opens without a responder gets answered too.
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, this, [this] { AnswerRealBox(); });
    answerer.start(4);
    // False means cancelled, so no step prints.
    vcl::SetPrintDialogResponder([this](QPrinter &) {
        Note(QStringLiteral("  print dialog cancelled"));
        return false;
    });
    vcl::SetSaveDialogResponder([this](const vcl::TSaveDialogRequest &) {
        Note(QStringLiteral("  save dialog cancelled"));
        // An empty optional stands for a cancelled dialog, so no file name is handed back.
        return std::optional<QString>();
    });
    // A window that blocks the step (a modal loop nobody answers) still runs
    // this timer: tell the story instead of waiting for QtTest's watchdog.
    QElapsedTimer stepClock;
    stepClock.start();
    QTimer stall;
    connect(&stall, &QTimer::timeout, this, [&stepClock] {
        // Looked at once a second and measured from the start of the current step. The timer needs
        // a running event loop, so it catches a modal loop but not code that computes without end.
        if (stepClock.elapsed() < 20000)
            return;
        std::fprintf(stderr, "monkey: a step has not ended for 20 s; modal: %s\n",
                     QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className()
                                                       : "none");
        PrintLog();
        // A foreign modal loop cannot be left from here, so the process ends instead.
        std::abort();
    });
    stall.start(1000);
    qint64 slowest = 0;
    QString slowestStep;
    for (unsigned long long i = 0; i < steps && !failed; ++i) {
        // A step may close the window. It is shown and activated again, as hidden controls would
        // turn most later steps into nothing.
        if (!f.isVisible()) {
            Note(QStringLiteral("window closed; shown again"));
            f.show();
            QApplication::setActiveWindow(&f);
        }
        // The reset, the clocks and the waited time have to be set before Step, because the boxes
        // it opens change them while it runs.
        vcl::TModalScope::ResetMostOpen();
        QElapsedTimer clock;
        clock.start();
        stepClock.restart();
        waited = 0;
        Step();
        // Closed before the check, so that a forgotten menu does not take the next step's input.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // Handles what the step left in the queue, within the measured time, so delayed work
        // counts as part of the step.
        QApplication::processEvents();
        // Holding an arrow for 600 ms in a step of 650 ms leaves 50 ms for the program.
        const qint64 ms = clock.elapsed() - waited;
        if (ms > slowest) {
            slowest = ms;
            // The last line noted, which may be the answer to a box rather than the action that
            // opened it.
            slowestStep = gLog.empty() ? QString() : gLog.back();
        }
        Check(static_cast<long long>(i), ms);
    }
    // Stopped before the window is taken down, so that no tick interferes with that.
    answerer.stop();
    std::printf("monkey: seed %llu,%s %llu steps, %d error boxes, %d confirmations, slowest step %lld ms (%s)\n", gSeed,
                realBoxes ? " real boxes," : "", steps, errorBoxes, confirmations, static_cast<long long>(slowest), qPrintable(slowestStep));
#ifdef MONKEY_SANITIZER_CALLBACK
    // The story is over; the leak check at exit must not print it.
    __sanitizer_set_death_callback(nullptr);
#endif
    // The dialog responders stay in place until the window is gone and are cleared only then.
    fx.TearDown();
    vcl::SetSaveDialogResponder(nullptr);
    vcl::SetPrintDialogResponder(nullptr);
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
