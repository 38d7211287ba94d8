// Spin edits, display mode and element choice, driven by keys and clicks.
#include "WindowFixture.h"

#include <QLineEdit>
#include <QToolButton>

class TestParams : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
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
    static void Type(vcl::TSpinEdit *edit, const QString &text)
    {
        edit->Editor()->setFocus();
        edit->Editor()->selectAll();
        QTest::keyClicks(edit->Editor(), text);
    }
    WindowFixture fx;
};

void TestParams::wmaxTypedAboveMaximum()
{
    TForm1 &f = *fx.form;
    Type(f.Wmax(), "1");
    QCOMPARE(f.Probability()->YMax(), 0.01L);
    Type(f.Wmax(), "15");
    QCOMPARE(f.Psi()->YMax(), 0.15L);
    const int before = WindowFixture::Draws(fx.probabilityCalls);
    QTest::keyClicks(f.Wmax()->Editor(), "0"); // "150"
    QCOMPARE(f.Wmax()->Text(), QString("100"));
    QCOMPARE(f.Probability()->YMax(), 1.0L);
    QCOMPARE(f.Psi()->YMax(), 1.0L);
    // The nested run draws both, then the outer run draws both again.
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), before + 2);
    QCOMPARE(f.Probability()->Title(), QString("H:  -13,6057 eV"));
    QVERIFY(fx.Errors().isEmpty());
}

void TestParams::textThatIsNoInteger_data()
{
    QTest::addColumn<bool>("wmax");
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
    TForm1 &f = *fx.form;
    vcl::TSpinEdit *edit = wmax ? static_cast<vcl::TSpinEdit *>(f.Wmax()) : f.Steps();
    const long double yMax = f.Probability()->YMax();
    const int beeps = vcl::BeepCount();
    edit->Editor()->setFocus();
    edit->Editor()->selectAll();
    if (key)
        QTest::keyClick(edit->Editor(), static_cast<Qt::Key>(key));
    else
        QTest::keyClicks(edit->Editor(), "-");
    QCOMPARE(fx.Errors(), QStringList{" unmöglicher Wert! "});
    QCOMPARE(vcl::BeepCount(), beeps + 1);
    QCOMPARE(f.Probability()->YMax(), yMax);
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 0);
    QApplication::processEvents();
    QVERIFY(edit->Editor()->hasFocus());
}

void TestParams::zeroPassesChangeButNotExit()
{
    TForm1 &f = *fx.form;
    Type(f.Wmax(), "0");
    QVERIFY(fx.Errors().isEmpty());
    QCOMPARE(f.Probability()->YMax(), 0.0L);
    QCOMPARE(f.Psi()->YMax(), 0.0L);
    QCOMPARE(WindowFixture::Draws(fx.psiCalls), 1);
    const int beeps = vcl::BeepCount();
    QTest::keyClick(f.Wmax()->Editor(), Qt::Key_Tab);
    QApplication::processEvents();
    QCOMPARE(fx.Errors(), QStringList{" unmöglicher Wert! "});
    QCOMPARE(vcl::BeepCount(), beeps + 1);
    QVERIFY(f.Wmax()->Editor()->hasFocus());
    QCOMPARE(f.Wmax()->Text(), QString("0")); // no clamp after a veto
}

void TestParams::stepsClampedOnLeaving()
{
    TForm1 &f = *fx.form;
    Type(f.Steps(), "50");
    QCOMPARE(f.Steps()->Text(), QString("50"));
    f.LabeledEdit2->setFocus();
    QApplication::processEvents();
    QVERIFY(fx.Errors().isEmpty());
    QCOMPARE(f.Steps()->Text(), QString("100"));
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 0); // steps redraw nothing
}

void TestParams::stepsCappedAtOnce()
{
    TForm1 &f = *fx.form;
    Type(f.Steps(), "2000000");
    QCOMPARE(f.Steps()->Text(), QString("1000000"));
    QCOMPARE(f.Steps()->Value(), 1000000);
}

void TestParams::stepButtonsAndKeys()
{
    TForm1 &f = *fx.form;
    QTest::mouseClick(f.Wmax()->UpButton(), Qt::LeftButton);
    QCOMPARE(f.Wmax()->Text(), QString("12"));
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 1);
    f.Wmax()->Editor()->setFocus();
    QTest::keyClick(f.Wmax()->Editor(), Qt::Key_Down);
    QTest::keyClick(f.Wmax()->Editor(), Qt::Key_Down);
    QCOMPARE(f.Wmax()->Text(), QString("10"));
    Type(f.Wmax(), "100");
    const int draws = WindowFixture::Draws(fx.probabilityCalls);
    QTest::mouseClick(f.Wmax()->UpButton(), Qt::LeftButton);
    QCOMPARE(f.Wmax()->Text(), QString("100"));
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), draws); // nothing ran
}

void TestParams::refusedKeystrokes()
{
    TForm1 &f = *fx.form;
    f.Steps()->Editor()->setFocus();
    f.Steps()->Editor()->end(false);
    const int beeps = vcl::BeepCount();
    QTest::keyClicks(f.Steps()->Editor(), "a");
    QTest::keyClick(f.Steps()->Editor(), Qt::Key_Return);
    QCOMPARE(vcl::BeepCount(), beeps + 2);
    QCOMPARE(f.Steps()->Text(), QString("100000"));
    QTest::keyClicks(f.Steps()->Editor(), ",");
    QCOMPARE(f.Steps()->Text(), QString("100000,")); // the separator is let through
    QCOMPARE(fx.Errors(), QStringList{" unmöglicher Wert! "}); // ... and then rejected
}

void TestParams::displayMode()
{
    TForm1 &f = *fx.form;
    QTest::mouseClick(f.RadioGroup1->Button(1), Qt::LeftButton);
    QCOMPARE(f.RadioGroup1->ItemIndex(), 1);
    QCOMPARE(f.Wmax()->Text(), QString("100"));
    QCOMPARE(f.Probability()->YMax(), 1.0L);
    QCOMPARE(f.Psi()->YMax(), 1.0L);
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 1);
    QCOMPARE(WindowFixture::Draws(fx.psiCalls), 1);
    QVERIFY(f.Psi()->Visible());
    QVERIFY(!f.Probability()->Visible());

    QTest::mouseClick(f.RadioGroup1->Button(0), Qt::LeftButton);
    QCOMPARE(f.Wmax()->Text(), QString("11"));
    QCOMPARE(f.Psi()->YMax(), 0.11L);
    QVERIFY(!f.Psi()->Visible());
    QVERIFY(f.Probability()->Visible());

    // Wmax already shows the mode's value: only the visibility changes.
    QTest::mouseClick(f.RadioGroup1->Button(1), Qt::LeftButton);
    Type(f.Wmax(), "100");
    QTest::mouseClick(f.RadioGroup1->Button(0), Qt::LeftButton);
    Type(f.Wmax(), "11");
    const int draws = WindowFixture::Draws(fx.psiCalls);
    QTest::mouseClick(f.RadioGroup1->Button(1), Qt::LeftButton);
    QTest::mouseClick(f.RadioGroup1->Button(1), Qt::LeftButton); // already selected: no click event
    QCOMPARE(WindowFixture::Draws(fx.psiCalls), draws + 1);
}

void TestParams::elementByIndexKeysAndTyping()
{
    TForm1 &f = *fx.form;
    vcl::TComboBox *c = f.ComboBox1;
    c->setFocus();
    c->setCurrentIndex(4); // a choice from the list, as the list makes it
    emit c->activated(4);
    QCOMPARE(f.NuclearCharge(), 5);
    QCOMPARE(f.LabeledEdit4->Text(), QString("-13,6057"));
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 0);
    QTest::keyClick(c, Qt::Key_Up);
    QCOMPARE(c->Text(), QString("Be 3+"));
    QCOMPARE(f.NuclearCharge(), 4);

    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), "b");
    QCOMPARE(c->Text(), QString("Be 3+")); // completed to the first item beginning so
    QCOMPARE(f.NuclearCharge(), 4);
    QTest::keyClicks(c->lineEdit(), " "); // "b " goes on with the completion's case
    QCOMPARE(c->Text(), QString("B 4+"));
    QCOMPARE(f.NuclearCharge(), 5);
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), "hE");
    QCOMPARE(c->Text(), QString("He +"));
    QCOMPARE(f.NuclearCharge(), 2);
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), "L");
    QCOMPARE(f.NuclearCharge(), 3);

    // Text that begins no item: Z stays, and the text goes into the title.
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), "Xe");
    QCOMPARE(c->Text(), QString("Xe"));
    QCOMPARE(f.NuclearCharge(), 3);
    QTest::mouseClick(f.RadioGroup1->Button(1), Qt::LeftButton);
    QCOMPARE(f.Probability()->Title(), QString("Xe:  -13,6057 eV"));
}

void TestParams::chosenItemAgainRunsNothing()
{
    TForm1 &f = *fx.form;
    int runs = 0;
    const vcl::TNotifyEvent original = f.ComboBox1->OnSelect;
    f.ComboBox1->OnSelect = [&](QObject *s) {
        ++runs;
        original(s);
    };
    for (int i = 0; i < 2; ++i) {
        f.ComboBox1->setCurrentIndex(1);
        emit f.ComboBox1->activated(1);
    }
    QCOMPARE(runs, 1);
    QCOMPARE(f.NuclearCharge(), 2);
}

QTEST_MAIN(TestParams)
#include "tst_params.moc"
