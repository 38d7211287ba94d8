// "automatisch" and "manuell" end to end through the real window.
#include "WindowFixture.h"

#include <TrialLogPage.h>

#include <solver/Constants.h>

#include <QKeyEvent>

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void init() { fx.SetUp(); }
    void cleanup() { fx.TearDown(); }
    void firstAutomatic();
    void pointLocaleReadsItsOwnTexts();
    void automaticPerElement_data();
    void automaticPerElement();
    void energyEntry_data();
    void energyEntry();
    void energyTooLargeForTheRange();
    void manualRange_data();
    void manualRange();
    void manualUsesFieldsAsTheyStand();
    void startValuesRejected_data();
    void startValuesRejected();
    void stepCountBelowOne();
    void automaticInPsiMode();
    void psiStartsAtTheStartValue_data();
    void psiStartsAtTheStartValue();
    void runWindows_data();
    void runWindows();
    void typedElementNameGoesIntoTitles();
    void enterInAFieldIsAClick_data();
    void enterInAFieldIsAClick();
    void enterHeldOrInASpinEdit();

private:
    struct Outcome {
        QStringList errors;
        int focus = 0; // the field that has it, 0 for any other control
        int draws = 0;
        QStringList newRow;
    };
    // After a first "automatisch": the field's text, then Enter in it or a
    // click on the button.
    Outcome Try(int field, const QString &text, const QString &psi0, const QString &energy, bool byEnter, int key);
    void Automatic() { fx.form->Button1->click(); }
    void Manual() { fx.form->Button3->click(); }
    WindowFixture fx;
};

void TestCommands::firstAutomatic()
{
    TForm1 &f = *fx.form;
    Automatic();
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    QCOMPARE(f.LabeledEdit1->Text(), QString("390"));
    QCOMPARE(f.LabeledEdit2->Text(), QString("5,64190E-01"));
    QCOMPARE(f.LabeledEdit3->Text(), QString("-1,06616E+10"));
    QCOMPARE(f.Steps()->Value(), 100000);
    QCOMPARE(f.Wmax()->Text(), QString("11"));
    QVERIFY(f.Probability()->Visible());
    QVERIFY(!f.Psi()->Visible());
    QVERIFY(f.Panel1->Visible());
    QCOMPARE(f.Probability()->Title(), QString("H:  -13,6057 eV"));
    QCOMPARE(f.Psi()->Title(), QString("H:  -13,6057 eV"));
    QCOMPARE(f.Probability()->Count(), 100000);
    QCOMPARE(f.Probability()->XMax(), 3.9e-10L);
    QCOMPARE(f.Probability()->YMax(), 0.11L);
    QCOMPARE(f.Psi()->YMax(), 0.564190L);
    // Wmax was already 11: only the final drawing of each plot.
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 1);
    QCOMPARE(WindowFixture::Draws(fx.psiCalls), 1);
    QStringList labels;
    for (const auto &c : fx.probabilityCalls)
        if (c.kind == vcl::TCanvasCall::Kind::TextOut && c.font.Color == vcl::clBlue)
            labels << c.text;
    QCOMPARE(labels, QStringList{"52,92 pm"});
}

// Under a point locale the program writes "-13.6057" and "5.64190E-01" and
// must read them back; typed commas still work.
void TestCommands::pointLocaleReadsItsOwnTexts()
{
    fx.TearDown();
    fx.SetUp(false, '.');
    TForm1 &f = *fx.form;
    QCOMPARE(f.LabeledEdit4->Text(), QString("-13.6057"));
    Automatic();
    QCOMPARE(f.LabeledEdit2->Text(), QString("5.64190E-01"));
    QCOMPARE(f.Probability()->Title(), QString("H:  -13.6057 eV"));
    f.LabeledEdit1->SetText("250,5");
    Manual();
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    QCOMPARE(f.LabeledEdit1->Text(), QString("250.5"));
    QVERIFY(f.Panel1->Visible());
}

void TestCommands::automaticPerElement_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("energy");
    QTest::addColumn<QString>("xmax");
    QTest::addColumn<QString>("psi0");
    QTest::addColumn<QString>("dpsi0");
    QTest::newRow("H_2s") << 0 << "-3,4014" << "1040" << "1,99470E-01" << "-3,76944E+09";
    QTest::newRow("H_3s") << 0 << "-1,5117" << "2080" << "1,08576E-01" << "-2,05179E+09";
    QTest::newRow("H_4s") << 0 << "-0,85036" << "3120" << "7,05239E-02" << "-1,33271E+09";
    QTest::newRow("He+") << 1 << "-54,4228" << "260" << "9,48850E-01" << "-3,58613E+10";
    QTest::newRow("Li2+") << 2 << "-122,451" << "130" << "1,28607E+00" << "-7,29097E+10";
    QTest::newRow("Be3+") << 3 << "-217,691" << "130" << "1,59577E+00" << "-1,20623E+11";
    QTest::newRow("B4+") << 4 << "-340,142" << "130" << "1,88648E+00" << "-1,78246E+11";
}

void TestCommands::automaticPerElement()
{
    QFETCH(int, index);
    QFETCH(QString, energy);
    QFETCH(QString, xmax);
    QFETCH(QString, psi0);
    QFETCH(QString, dpsi0);
    TForm1 &f = *fx.form;
    f.ComboBox1->setCurrentIndex(index);
    emit f.ComboBox1->activated(index);
    QCOMPARE(f.NuclearCharge(), index + 1);
    f.LabeledEdit4->SetText(energy);
    Automatic();
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    QCOMPARE(f.LabeledEdit1->Text(), xmax);
    QCOMPARE(f.LabeledEdit2->Text(), psi0);
    QCOMPARE(f.LabeledEdit3->Text(), dpsi0);
    QCOMPARE(f.Probability()->Title(), f.ComboBox1->Text() + ":  " + energy + " eV");
}

void TestCommands::energyEntry_data()
{
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("error");
    QTest::newRow("auto_pointIsNormalised") << false << " -13.6057 " << "-13,6057" << "";
    QTest::newRow("auto_letters") << false << "abc" << "abc" << " Die Energieeingabe ist unsinnig! ";
    QTest::newRow("auto_zeroFailsTheEstimate") << false << "0" << "0" << " Die Energieeingabe ist unsinnig! ";
    QTest::newRow("auto_grouping") << false << "1.234,5" << "1.234,5" << " Die Energieeingabe ist unsinnig! ";
    QTest::newRow("manual_letters") << true << "abc" << "abc" << " Die Energieeingabe ist unsinnig! ";
    QTest::newRow("manual_zeroIntegrates") << true << "0" << "0" << "";
}

void TestCommands::energyEntry()
{
    QFETCH(bool, manual);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, error);
    TForm1 &f = *fx.form;
    if (manual) {
        Automatic();
        fx.probabilityCalls.clear();
    }
    const QString range = f.LabeledEdit1->Text();
    f.LabeledEdit4->SetText(typed);
    f.Button4->setFocus();
    manual ? Manual() : Automatic();
    QCOMPARE(f.LabeledEdit4->Text(), shown);
    if (error.isEmpty()) {
        QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
        QCOMPARE(f.Probability()->Title(), "H:  " + shown + " eV");
        return;
    }
    QCOMPARE(fx.Errors(), QStringList{error});
    QVERIFY(f.LabeledEdit4->hasFocus());
    QCOMPARE(f.LabeledEdit1->Text(), range); // nothing else changed
    QCOMPARE(f.Panel1->Visible(), manual);
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 0);
}

void TestCommands::energyTooLargeForTheRange()
{
    TForm1 &f = *fx.form;
    f.LabeledEdit4->SetText("-200");
    Automatic();
    QCOMPARE(f.LabeledEdit1->Text(), QString("0"));
    QCOMPARE(fx.Errors(), QStringList{"Gleitkommadivision durch Null."});
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 0);
    QVERIFY(!f.Panel1->Visible());
    QCOMPARE(f.Probability()->Count(), 100000); // resized already, to the same count
}

void TestCommands::manualRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("error");
    QTest::newRow("lettersWithDot") << "abc.d" << "abc,d" << " Der maximale X-Wert ist unsinnig! ";
    QTest::newRow("zeroDividesByZero") << "0" << "0" << "Gleitkommadivision durch Null.";
    QTest::newRow("negativeFailsInTheDrawing") << "-390" << "-390" << "Ungültige Gleitkommaoperation.";
    QTest::newRow("pointNormalised") << " 250.5 " << "250,5" << "";
}

void TestCommands::manualRange()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, error);
    TForm1 &f = *fx.form;
    Automatic();
    fx.probabilityCalls.clear();
    f.LabeledEdit4->SetText(" -13.6 ");
    f.LabeledEdit1->SetText(typed);
    Manual();
    QCOMPARE(f.LabeledEdit4->Text(), QString("-13,6"));
    QCOMPARE(f.LabeledEdit1->Text(), shown);
    if (error.isEmpty()) {
        QVERIFY(fx.Errors().isEmpty());
        QCOMPARE(f.Probability()->XMax(), 250.5L * 1e-12L);
        return;
    }
    QCOMPARE(fx.Errors(), QStringList{error});
    if (error.startsWith(" Der"))
        QVERIFY(f.LabeledEdit1->hasFocus());
    if (typed == "0") {
        QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 0);
        QCOMPARE(f.Probability()->XMax(), 3.9e-10L); // windows untouched
    }
}

void TestCommands::manualUsesFieldsAsTheyStand()
{
    TForm1 &f = *fx.form;
    Automatic();
    f.LabeledEdit2->SetText("1.465625e15");
    f.LabeledEdit3->SetText("-2,769628e25");
    f.Steps()->SetValue(200000);
    f.RadioGroup1->SetItemIndex(1);
    const QString wmax = f.Wmax()->Text();
    Manual();
    QVERIFY(fx.Errors().isEmpty());
    QCOMPARE(f.LabeledEdit2->Text(), QString("1,465625e15"));
    QCOMPARE(f.Probability()->Count(), 200000);
    QCOMPARE(f.Psi()->YMax(), 1.465625e15L);
    QCOMPARE(f.Wmax()->Text(), wmax);
    QCOMPARE(f.Steps()->Value(), 200000);

    // A later Wmax change against ψ values of 1e15: the redraw still ends.
    f.Wmax()->SetValue(1);
    QCOMPARE(f.Psi()->YMax(), 0.01L);
    QVERIFY(f.Psi()->YMin() < -1e13L);
    QVERIFY(fx.Errors().isEmpty());
}

void TestCommands::startValuesRejected_data()
{
    QTest::addColumn<QString>("psi0");
    QTest::addColumn<QString>("dpsi0");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("psi0Shown");
    QTest::newRow("psi0") << "x" << "-1e10" << " Der Wert der Wellenfunktion PSI(0) ist unsinnig! " << "x";
    QTest::newRow("dpsi0") << "0.5" << "" << " Die Ableitung der Wellenfunktion PSI'(0) ist unsinnig! " << "0,5";
    QTest::newRow("bothZero_invalidAtNormalisation") << "0" << "0" << "Ungültige Gleitkommaoperation." << "0";
}

void TestCommands::startValuesRejected()
{
    QFETCH(QString, psi0);
    QFETCH(QString, dpsi0);
    QFETCH(QString, error);
    QFETCH(QString, psi0Shown);
    TForm1 &f = *fx.form;
    Automatic();
    fx.probabilityCalls.clear();
    f.LabeledEdit2->SetText(psi0);
    f.LabeledEdit3->SetText(dpsi0);
    Manual();
    QCOMPARE(fx.Errors(), QStringList{error});
    QCOMPARE(f.LabeledEdit2->Text(), psi0Shown);
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 0);
    QCOMPARE(f.Probability()->YMax(), 0.11L);
}

void TestCommands::stepCountBelowOne()
{
    TForm1 &f = *fx.form;
    Automatic();
    f.Steps()->SetText("0");
    f.Probability()->SetValues(5, 42);
    Manual();
    QCOMPARE(fx.Errors(), QStringList{" Die Schrittzahl ist unsinnig! "});
    QVERIFY(f.Steps()->Editor()->hasFocus());
    QCOMPARE(f.Probability()->Count(), 100000);
    QCOMPARE(f.Probability()->Values(5), 42.0L);
}

void TestCommands::automaticInPsiMode()
{
    TForm1 &f = *fx.form;
    f.RadioGroup1->SetItemIndex(1);
    f.Wmax()->SetValue(50);
    fx.probabilityCalls.clear();
    Automatic();
    QVERIFY(fx.Errors().isEmpty());
    QCOMPARE(f.Wmax()->Text(), QString("100"));
    QVERIFY(f.Psi()->Visible());
    QVERIFY(!f.Probability()->Visible());
    QCOMPARE(f.Probability()->YMax(), 0.11L);
    // Wmax 50 -> 100 redraws both plots nested, before the calculation.
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 2);
}

// Sample 0 of the psi plot is psi(0) as the field "Psi" gives it, so the
// curve starts there; W(0) = (psi(0) * 0)^2 stays 0.
void TestCommands::psiStartsAtTheStartValue_data()
{
    QTest::addColumn<int>("element");
    QTest::addColumn<QString>("energy");
    QTest::addColumn<QString>("manualPsi0"); // empty: "automatisch" only
    QTest::newRow("H_automatic") << 0 << "-13,6057" << "";
    QTest::newRow("Li_automatic") << 2 << "-122,451" << "";
    QTest::newRow("H_manual_negative") << 0 << "-13,6057" << "-5,64190E-01";
    QTest::newRow("H_manual_typedWithPoint") << 0 << "-13,6057" << " 0.25 ";
}

void TestCommands::psiStartsAtTheStartValue()
{
    QFETCH(int, element);
    QFETCH(QString, energy);
    QFETCH(QString, manualPsi0);
    TForm1 &f = *fx.form;
    f.ComboBox1->setCurrentIndex(element);
    emit f.ComboBox1->activated(element);
    f.LabeledEdit4->SetText(energy);
    Automatic();
    if (!manualPsi0.isEmpty()) {
        f.Psi()->SetValues(0, 42); // a run must write it
        f.LabeledEdit2->SetText(manualPsi0);
        Manual();
    }
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    long double psi0 = 0;
    QVERIFY(rtl::TryTextToFloat(f.LabeledEdit2->Text().toStdString(), psi0));
    QVERIFY(psi0 != 0);
    QCOMPARE(f.Psi()->Values(0), psi0);
    QCOMPARE(f.Probability()->Values(0), 0.0L);
}

// The windows a run sets, from the range and psi's extremes: W's height is
// fixed whatever Wmax shows, psi's window holds 0, psi(0) and every sample.
void TestCommands::runWindows_data()
{
    QTest::addColumn<QString>("psi0");
    QTest::addColumn<QString>("dpsi0");
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("wmax");
    QTest::addColumn<bool>("psiStaysPositive");
    QTest::addColumn<QStringList>("errors"); // of the drawing, after the windows are set
    QTest::newRow("falling_positive_psi") << "5,64190E-01" << "-1,06616E+10" << "390" << 11 << true << QStringList{};
    QTest::newRow("falling_positive_psi_wmax_50")
        << "5,64190E-01" << "-1,06616E+10" << "390" << 50 << true << QStringList{};
    QTest::newRow("negative_psi") << "-5,64190E-01" << "1,06616E+10" << "390" << 11 << false << QStringList{};
    QTest::newRow("negative_range") << "5,64190E-01" << "-1,06616E+10" << "-390" << 11 << true
                                    << QStringList{"Ungültige Gleitkommaoperation."};
}

void TestCommands::runWindows()
{
    QFETCH(QString, psi0);
    QFETCH(QString, dpsi0);
    QFETCH(QString, range);
    QFETCH(int, wmax);
    QFETCH(bool, psiStaysPositive);
    QFETCH(QStringList, errors);
    TForm1 &f = *fx.form;
    Automatic();
    f.LabeledEdit2->SetText(psi0);
    f.LabeledEdit3->SetText(dpsi0);
    f.LabeledEdit1->SetText(range);
    f.Wmax()->SetValue(wmax);
    Manual();
    QCOMPARE(fx.Errors(), errors);

    long double xmax = 0;
    QVERIFY(rtl::TryTextToFloat(range.toStdString(), xmax));
    xmax = xmax * solver::kPicometresToMetres;
    for (TFunction *plot : {f.Probability(), f.Psi()}) {
        QCOMPARE(plot->XMax(), xmax);
        QCOMPARE(plot->XMin(), (-xmax) / 20);
    }
    QCOMPARE(f.Probability()->YMax(), 0.11L);
    QCOMPARE(f.Probability()->YMin(), -1.0L / 110);

    long double lo = 0, hi = 0;
    QVERIFY(rtl::TryTextToFloat(psi0.toStdString(), lo));
    hi = lo;
    for (std::int32_t i = 1; i <= f.Psi()->Count(); ++i) {
        lo = std::min(lo, f.Psi()->Values(i));
        hi = std::max(hi, f.Psi()->Values(i));
    }
    QCOMPARE(f.Psi()->YMax(), hi > 0 ? hi : 0);
    QCOMPARE(f.Psi()->YMin(), lo < 0 ? lo : -hi / 11);
    QCOMPARE(lo >= 0, psiStaysPositive);
}

void TestCommands::typedElementNameGoesIntoTitles()
{
    TForm1 &f = *fx.form;
    f.ComboBox1->setCurrentIndex(1);
    emit f.ComboBox1->activated(1);
    f.ComboBox1->SetText("Helium");
    f.LabeledEdit4->SetText("-54,4228");
    Automatic();
    QCOMPARE(f.NuclearCharge(), 2);
    QCOMPARE(f.LabeledEdit1->Text(), QString("260"));
    QCOMPARE(f.Probability()->Title(), QString("Helium:  -54,4228 eV"));
}

vcl::TLabeledEdit *Field(TForm1 &f, int field)
{
    return field == 4 ? f.LabeledEdit4 : field == 1 ? f.LabeledEdit1 : field == 2 ? f.LabeledEdit2 : f.LabeledEdit3;
}

TestCommands::Outcome TestCommands::Try(int field, const QString &text, const QString &psi0, const QString &energy,
                                        bool byEnter, int key)
{
    fx.TearDown();
    fx.SetUp();
    TForm1 &f = *fx.form;
    Automatic();
    if (!psi0.isEmpty())
        f.LabeledEdit2->SetText(psi0);
    if (!energy.isEmpty())
        f.LabeledEdit4->SetText(energy);
    const auto rows = f.Model().Log().Entries().size();
    vcl::TLabeledEdit *edit = Field(f, field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    fx.probabilityCalls.clear();
    if (byEnter)
        QTest::keyClick(edit, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    else
        QTest::mouseClick(field == 4 ? f.Button1 : f.Button3, Qt::LeftButton);
    Outcome o;
    o.errors = fx.Errors();
    for (int i = 1; i <= 4; ++i)
        if (QApplication::focusWidget() == Field(f, i))
            o.focus = i;
    o.draws = WindowFixture::Draws(fx.probabilityCalls);
    const auto &entries = f.Model().Log().Entries();
    if (entries.size() > rows)
        o.newRow = TTrialLogPage::Cells(entries.back());
    return o;
}

// Enter, and the keypad's, in the energy field runs "automatisch", in the
// fields of the panel "manuell": what a click on the button does, the
// error, its box and the focus it gives included. Only the focus after a
// good run differs: it stays in the field, for the next try.
void TestCommands::enterInAFieldIsAClick_data()
{
    QTest::addColumn<int>("field"); // LabeledEdit<field>
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("psi0"); // written first unless empty
    QTest::addColumn<QString>("energy"); // written first unless empty
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("command"); // of the new row; none for an error
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("focusTo"); // the field the handler focuses; 0 for none
    const int ret = Qt::Key_Return, enter = Qt::Key_Enter;
    QTest::newRow("energy_return") << 4 << "-14" << "" << "" << ret << "automatisch" << "" << 0;
    QTest::newRow("energy_keypad") << 4 << "-3.4" << "" << "" << enter << "automatisch" << "" << 0;
    QTest::newRow("energy_nonsense") << 4 << "abc" << "" << "" << ret << "" << " Die Energieeingabe ist unsinnig! " << 4;
    QTest::newRow("range_0_after_estimate") << 4 << "-1000" << "" << "" << enter << "" << "Gleitkommadivision durch Null."
                                            << 0;
    QTest::newRow("xmax_return") << 1 << "500" << "" << "" << ret << "manuell" << "" << 0;
    QTest::newRow("xmax_keypad") << 1 << "500" << "" << "" << enter << "manuell" << "" << 0;
    QTest::newRow("xmax_nonsense") << 1 << "x" << "" << "" << ret << "" << " Der maximale X-Wert ist unsinnig! " << 1;
    QTest::newRow("xmax_bad_energy") << 1 << "500" << "" << "?" << ret << "" << " Die Energieeingabe ist unsinnig! " << 4;
    QTest::newRow("psi_return") << 2 << "0.5" << "" << "" << ret << "manuell" << "" << 0;
    QTest::newRow("psi_nonsense") << 2 << "x" << "" << "" << enter << ""
                                  << " Der Wert der Wellenfunktion PSI(0) ist unsinnig! " << 2;
    QTest::newRow("dpsi_keypad") << 3 << "-1e10" << "" << "" << enter << "manuell" << "" << 0;
    QTest::newRow("dpsi_blank") << 3 << " " << "" << "" << ret << ""
                                << " Die Ableitung der Wellenfunktion PSI'(0) ist unsinnig! " << 3;
    QTest::newRow("both_zero_fault") << 3 << "0" << "0" << "" << ret << "" << "Ungültige Gleitkommaoperation." << 0;
}

// Where no handler moves the focus, it stays in the field (for the next
// try) and with the button after a click.
void TestCommands::enterInAFieldIsAClick()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, psi0);
    QFETCH(QString, energy);
    QFETCH(int, key);
    QFETCH(QString, command);
    QFETCH(QString, error);
    QFETCH(int, focusTo);
    const Outcome clicked = Try(field, text, psi0, energy, false, key);
    const Outcome entered = Try(field, text, psi0, energy, true, key);
    QCOMPARE(entered.errors, error.isEmpty() ? QStringList{} : QStringList{error});
    QCOMPARE(entered.newRow.value(1), command);
    QCOMPARE(entered.draws, command.isEmpty() ? 0 : 1);
    QCOMPARE(entered.focus, focusTo ? focusTo : field);
    QCOMPARE(clicked.focus, focusTo);
    QCOMPARE(entered.errors, clicked.errors);
    QCOMPARE(entered.draws, clicked.draws);
    QCOMPARE(entered.newRow.mid(1), clicked.newRow.mid(1));
}

// A held Enter runs once, not once per repeat; the spin edits keep their
// own Enter, which beeps and runs nothing.
void TestCommands::enterHeldOrInASpinEdit()
{
    TForm1 &f = *fx.form;
    Automatic();
    const auto &entries = f.Model().Log().Entries();
    f.LabeledEdit4->setFocus();
    QTest::keyPress(f.LabeledEdit4, Qt::Key_Return);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(f.LabeledEdit4, &repeat);
    }
    QTest::keyRelease(f.LabeledEdit4, Qt::Key_Return);
    QCOMPARE(entries.size(), std::size_t{2});
    for (TMySpinEdit *spin : {f.Wmax(), f.Steps()}) {
        spin->Editor()->setFocus();
        const int beeps = vcl::BeepCount();
        QTest::keyClick(spin->Editor(), Qt::Key_Return);
        QTest::keyClick(spin->Editor(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(vcl::BeepCount(), beeps + 2);
    }
    QCOMPARE(entries.size(), std::size_t{2});
    QVERIFY(fx.Errors().isEmpty());
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
