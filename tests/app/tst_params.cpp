// Spin edits, display mode and element choice, driven by keys and clicks.
#include "WindowFixture.h"

#include <QLineEdit>
#include <QToolButton>

using Field = TWindowDriver::Field;

// Each test function, and each row of a data table, gets its own window from init and loses it in
// cleanup, so no test sees another's input. The tests act through keys and clicks and then compare
// field texts, plot scales, error texts and the number of draws recorded by the fixture.
class TestParams : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The window must exist before the calculator can be shown in it.
        fx.SetUp();
        fx.ShowCalculator();
    }
    void cleanup() { fx.TearDown(); }
    void wmaxTypedAboveMaximum();
    void textThatIsNoInteger_data();
    void textThatIsNoInteger();
    void zeroPassesChangeButNotExit();
    void stepsClampedOnLeaving();
    void stepsCappedAtOnce();
    void stepButtonsAndKeys();
    void refusedKeystrokes();
    void displayMode();
    void elementByIndexKeysAndTyping();
    void chosenItemAgainRunsNothing();

private:
    // Replaces the edit's text by typing, as a user does.
    void Type(Field field, const QString &text) { fx.window->KeyInto(field, text); }
    WindowFixture fx;
};

void TestParams::wmaxTypedAboveMaximum()
{
    TWindowDriver &w = *fx.window;
    Type(Field::Wmax, "1");
    // The field holds percent and the plot a fraction: 1 gives 0.01, 15 gives 0.15 and 100 gives
    // 1.0.
    QCOMPARE(w.WPlot().YMax(), 0.01L);
    Type(Field::Wmax, "15");
    QCOMPARE(w.PsiPlot().YMax(), 0.15L);
    // Counted only now, because typing "1" and "15" may already have drawn; the comparison below
    // is for the last key alone.
    const int before = WindowFixture::Draws(fx.probabilityCalls);
    // Typed behind the "15" that is already there, not through Type, which would replace the text.
    // The field becomes 150 and is cut to 100 in the same keystroke.
    QTest::keyClicks(w.KeyTarget(Field::Wmax), "0"); // "150"
    QCOMPARE(w.WmaxText(), QString("100"));
    QCOMPARE(w.WPlot().YMax(), 1.0L);
    QCOMPARE(w.PsiPlot().YMax(), 1.0L);
    // The nested run draws both, then the outer run draws both again.
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), before + 2);
    QCOMPARE(w.WPlot().Title(), QString("H:  -13,6057 eV"));
    QVERIFY(fx.Errors().isEmpty());
}

void TestParams::textThatIsNoInteger_data()
{
    QTest::addColumn<bool>("wmax");
    // The keys are stored as int, so that 0 can stand for the row that types a character instead
    // of pressing a key.
    QTest::addColumn<int>("key"); // 0: type a minus sign
    QTest::newRow("wmaxCleared") << true << int(Qt::Key_Backspace);
    QTest::newRow("wmaxLoneMinus") << true << 0;
    QTest::newRow("stepsCleared") << false << int(Qt::Key_Backspace);
    QTest::newRow("stepsLoneMinus") << false << 0;
}

void TestParams::textThatIsNoInteger()
{
    QFETCH(bool, wmax);
    QFETCH(int, key);
    TWindowDriver &w = *fx.window;
    const Field field = wmax ? Field::Wmax : Field::Steps;
    const long double yMax = w.WPlot().YMax();
    // The beep count runs on through the whole program, so only the difference says something
    // about this test.
    const int beeps = vcl::BeepCount();
    w.Focus(field);
    // With everything selected, one Backspace empties the field and one "-" replaces the whole
    // text, so there is exactly one change to reject.
    w.KeyTarget(field)->selectAll();
    if (key)
        w.PressKey(field, static_cast<Qt::Key>(key));
    else
        QTest::keyClicks(w.KeyTarget(field), "-");
    QCOMPARE(fx.Errors(), QStringList{" unmöglicher Wert! "});
    QCOMPARE(vcl::BeepCount(), beeps + 1);
    // The rejected text must not reach the plot: the scale stays and nothing is drawn.
    QCOMPARE(w.WPlot().YMax(), yMax);
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 0);
    // A change of focus may still be waiting in the queue; it has to happen before the focus is
    // compared.
    QApplication::processEvents();
    QCOMPARE(w.FocusedField(), field);
}

void TestParams::zeroPassesChangeButNotExit()
{
    TWindowDriver &w = *fx.window;
    // While typing, 0 counts as a number: no error, a scale of 0 and one draw. Only leaving the
    // field rejects it.
    Type(Field::Wmax, "0");
    QVERIFY(fx.Errors().isEmpty());
    QCOMPARE(w.WPlot().YMax(), 0.0L);
    QCOMPARE(w.PsiPlot().YMax(), 0.0L);
    QCOMPARE(WindowFixture::Draws(fx.psiCalls), 1);
    const int beeps = vcl::BeepCount();
    // Tab tries to leave the field. The check on leaving reports the error once, beeps once and
    // brings the focus back.
    w.PressKey(Field::Wmax, Qt::Key_Tab);
    QApplication::processEvents();
    QCOMPARE(fx.Errors(), QStringList{" unmöglicher Wert! "});
    QCOMPARE(vcl::BeepCount(), beeps + 1);
    QCOMPARE(w.FocusedField(), Field::Wmax);
    QCOMPARE(w.WmaxText(), QString("0")); // no clamp after a veto
}

void TestParams::stepsClampedOnLeaving()
{
    TWindowDriver &w = *fx.window;
    Type(Field::Steps, "50");
    // 50 is below the minimum of 100 but stays while the field has the focus; otherwise a larger
    // number could not be typed digit by digit.
    QCOMPARE(w.FieldText(Field::Steps), QString("50"));
    // Moving to another field is what triggers the clamp from 50 to 100.
    w.Focus(Field::Psi0);
    QApplication::processEvents();
    QVERIFY(fx.Errors().isEmpty());
    QCOMPARE(w.FieldText(Field::Steps), QString("100"));
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 0); // steps redraw nothing
}

void TestParams::stepsCappedAtOnce()
{
    TWindowDriver &w = *fx.window;
    Type(Field::Steps, "2000000");
    // The upper limit works during typing, without leaving the field: 200000 is still allowed, and
    // the seventh digit would make 2000000, so the field shows 1000000.
    QCOMPARE(w.FieldText(Field::Steps), QString("1000000"));
    QCOMPARE(w.Steps(), 1000000);
}

void TestParams::stepButtonsAndKeys()
{
    TWindowDriver &w = *fx.window;
    w.ClickUp(Field::Wmax);
    // The field starts at 11; one click makes 12 and draws once, then two presses of Down give 10.
    QCOMPARE(w.WmaxText(), QString("12"));
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 1);
    w.Focus(Field::Wmax);
    w.PressKey(Field::Wmax, Qt::Key_Down);
    w.PressKey(Field::Wmax, Qt::Key_Down);
    QCOMPARE(w.WmaxText(), QString("10"));
    Type(Field::Wmax, "100");
    // Counted after typing 100, so that the click at the maximum is measured on its own.
    const int draws = WindowFixture::Draws(fx.probabilityCalls);
    w.ClickUp(Field::Wmax);
    QCOMPARE(w.WmaxText(), QString("100"));
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), draws); // nothing ran
}

void TestParams::refusedKeystrokes()
{
    TWindowDriver &w = *fx.window;
    w.Focus(Field::Steps);
    // Puts the cursor behind the last digit without selecting, so the characters typed next are
    // added and do not replace the number.
    w.KeyTarget(Field::Steps)->end(false);
    const int beeps = vcl::BeepCount();
    QTest::keyClicks(w.KeyTarget(Field::Steps), "a");
    w.PressKey(Field::Steps, Qt::Key_Return);
    // One beep for the letter and one for Return; both are refused and the text stays.
    QCOMPARE(vcl::BeepCount(), beeps + 2);
    QCOMPARE(w.FieldText(Field::Steps), QString("100000"));
    QTest::keyClicks(w.KeyTarget(Field::Steps), ",");
    QCOMPARE(w.FieldText(Field::Steps), QString("100000,")); // the separator is let through
    QCOMPARE(fx.Errors(), QStringList{" unmöglicher Wert! "}); // ... and then rejected
}

void TestParams::displayMode()
{
    TWindowDriver &w = *fx.window;
    w.MouseClickMode(1);
    QCOMPARE(w.Mode(), 1);
    // Changing the mode also sets the range: 100 for mode 1 and 11 for mode 0. Both plots take the
    // new scale although only one of them is visible.
    QCOMPARE(w.WmaxText(), QString("100"));
    QCOMPARE(w.WPlot().YMax(), 1.0L);
    QCOMPARE(w.PsiPlot().YMax(), 1.0L);
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 1);
    QCOMPARE(WindowFixture::Draws(fx.psiCalls), 1);
    QVERIFY(w.PsiPlot().Visible());
    QVERIFY(!w.WPlot().Visible());

    w.MouseClickMode(0);
    QCOMPARE(w.WmaxText(), QString("11"));
    QCOMPARE(w.PsiPlot().YMax(), 0.11L);
    QVERIFY(!w.PsiPlot().Visible());
    QVERIFY(w.WPlot().Visible());

    // Wmax already shows the mode's value: only the visibility changes.
    w.MouseClickMode(1);
    Type(Field::Wmax, "100");
    w.MouseClickMode(0);
    Type(Field::Wmax, "11");
    const int draws = WindowFixture::Draws(fx.psiCalls);
    w.MouseClickMode(1);
    w.MouseClickMode(1); // already selected: no click event
    // The one draw belongs to the first click, which takes Wmax from 11 to 100; the second click
    // adds none.
    QCOMPARE(WindowFixture::Draws(fx.psiCalls), draws + 1);
}

void TestParams::elementByIndexKeysAndTyping()
{
    TWindowDriver &w = *fx.window;
    vcl::TComboBox *c = fx.form->ComboBox1; // the box itself is under test
    c->setFocus();
    c->setCurrentIndex(4); // a choice from the list, as the list makes it
    // setCurrentIndex does not send activated, which Qt keeps for choices by the user, so the test
    // sends it itself.
    emit c->activated(4);
    // The list starts at charge 1, so index 4 is charge 5, and Up leads to index 3 with charge 4.
    QCOMPARE(w.NuclearCharge(), 5);
    QCOMPARE(w.Energy(), QString("-13,6057"));
    // Choosing an element changes the charge but neither the energy text nor the plots.
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 0);
    QTest::keyClick(c, Qt::Key_Up);
    QCOMPARE(c->Text(), QString("Be 3+"));
    QCOMPARE(w.NuclearCharge(), 4);

    c->lineEdit()->selectAll();
    // Matching ignores case and takes the first fit: Be 3+ stands before B 4+ in the list, so "b"
    // finds Be.
    QTest::keyClicks(c->lineEdit(), "b");
    QCOMPARE(c->Text(), QString("Be 3+")); // completed to the first item beginning so
    QCOMPARE(w.NuclearCharge(), 4);
    // The completed part is replaced by what is typed, so the text to match is now "b ", which Be
    // 3+ no longer fits but B 4+ does.
    QTest::keyClicks(c->lineEdit(), " "); // "b " goes on with the completion's case
    QCOMPARE(c->Text(), QString("B 4+"));
    QCOMPARE(w.NuclearCharge(), 5);
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), "hE");
    QCOMPARE(c->Text(), QString("He +"));
    QCOMPARE(w.NuclearCharge(), 2);
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), "L");
    QCOMPARE(w.NuclearCharge(), 3);

    // Text that begins no item: Z stays, and the text goes into the title.
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), "Xe");
    QCOMPARE(c->Text(), QString("Xe"));
    QCOMPARE(w.NuclearCharge(), 3);
    // Changing the mode draws the plots again, and only with that does the typed text show up in
    // the title.
    w.MouseClickMode(1);
    QCOMPARE(w.WPlot().Title(), QString("Xe:  -13,6057 eV"));
}

void TestParams::chosenItemAgainRunsNothing()
{
    TWindowDriver &w = *fx.window;
    int runs = 0;
    vcl::TComboBox *c = fx.form->ComboBox1; // its handler, counted
    // Copied before the handler is replaced, so that the counting one can pass the call on;
    // without that the charge would not change.
    const vcl::TNotifyEvent original = c->OnSelect;
    c->OnSelect = [&](QObject *s) {
        ++runs;
        original(s);
    };
    for (int i = 0; i < 2; ++i) {
        // The first round selects index 1 and runs the handler; the second picks the item already
        // selected and must not run it again.
        w.PickElement(1);
    }
    QCOMPARE(runs, 1);
    QCOMPARE(w.NuclearCharge(), 2);
}

QTEST_MAIN(TestParams)
#include "tst_params.moc"
