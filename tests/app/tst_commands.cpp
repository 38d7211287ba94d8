// "automatisch" and "manuell" end to end through the real window.
#include "WindowFixture.h"

#include <solver/Constants.h>

#include <QKeyEvent>

// Drives the window's two commands, "automatisch" and "manuell", by typing into fields and
// clicking, then compares field texts, plot windows, samples, drawing counts, errors and focus. Qt
// Test calls init before and cleanup after a test, once per data row, so a row starts with a new
// window and an empty record. The _data slots fill the tables that QFETCH reads in the test of the
// same name. Tests of "manuell" run "automatisch" first, because that shows the panel and fills
// its fields, and then overwrite what they want to vary. Drawing records are cleared after such
// preparation so that counts cover the command under test.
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
    // What one attempt in Try leaves behind, in a form that lets a click and an Enter be compared
    // member by member.
    struct Outcome {
        QStringList errors;
        int focus = 0; // the field that has it, 0 for any other control
        // Drawings of the W plot, counted from just before the key or click.
        int draws = 0;
        // Row 0 of the log if the attempt added an entry, otherwise empty. Column 1 holds the
        // command's name.
        QStringList newRow;
    };
    // After a first "automatisch": the field's text, then Enter in it or a
    // click on the button.
    Outcome Try(int field, const QString &text, const QString &psi0, const QString &energy, bool byEnter, int key);
    void Automatic() { fx.window->ClickAutomatic(); }
    void Manual() { fx.window->ClickManual(); }
    // One fixture serves the whole class while its window is rebuilt. A reference to *fx.window
    // must therefore be taken after the last SetUp, as pointLocaleReadsItsOwnTexts and Try do.
    WindowFixture fx;
};

// Starts from the untouched fields of a new window and pins down what a first run writes, shows
// and draws.
void TestCommands::firstAutomatic()
{
    TWindowDriver &w = *fx.window;
    Automatic();
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    QCOMPARE(w.Range(), QString("390"));
    QCOMPARE(w.Psi0(), QString("5,64190E-01"));
    // Slope and start value belong together: -1.06616E+10 / 5.64190E-01 is about -1.8897E+10 per
    // metre, and the reciprocal of that is the 52.92 pm of the blue label checked below.
    QCOMPARE(w.Dpsi0(), QString("-1,06616E+10"));
    QCOMPARE(w.Steps(), 100000);
    QCOMPARE(w.WmaxText(), QString("11"));
    QVERIFY(w.WPlot().Visible());
    QVERIFY(!w.PsiPlot().Visible());
    QVERIFY(w.PanelShown());
    QCOMPARE(w.WPlot().Title(), QString("H:  -13,6057 eV"));
    QCOMPARE(w.PsiPlot().Title(), QString("H:  -13,6057 eV"));
    QCOMPARE(w.WPlot().Count(), 100000);
    // The range field is in picometres and the plot in metres: 390 * 1e-12 = 3.9e-10.
    QCOMPARE(w.WPlot().XMax(), 3.9e-10L);
    QCOMPARE(w.WPlot().YMax(), 0.11L);
    // Psi falls from its start value, so the top of its window is psi(0) itself.
    QCOMPARE(w.PsiPlot().YMax(), 0.564190L);
    // Wmax was already 11: only the final drawing of each plot.
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 1);
    QCOMPARE(WindowFixture::Draws(fx.psiCalls), 1);
    QStringList labels;
    // The blue texts are collected from the recorded canvas calls. Comparing the whole list also
    // shows that exactly one blue label was drawn.
    for (const auto &c : fx.probabilityCalls)
        if (c.kind == vcl::TCanvasCall::Kind::TextOut && c.font.Color == vcl::clBlue)
            labels << c.text;
    QCOMPARE(labels, QStringList{"52,92 pm"});
}

// Under a point locale the program writes "-13.6057" and "5.64190E-01" and
// must read them back; typed commas still work.
void TestCommands::pointLocaleReadsItsOwnTexts()
{
    // init has already built a window with the default separator, so that one has to go before the
    // fixture is set up again with a point.
    fx.TearDown();
    fx.SetUp(false, '.');
    TWindowDriver &w = *fx.window;
    QCOMPARE(w.Energy(), QString("-13.6057"));
    Automatic();
    QCOMPARE(w.Psi0(), QString("5.64190E-01"));
    QCOMPARE(w.WPlot().Title(), QString("H:  -13.6057 eV"));
    w.TypeRange("250,5");
    Manual();
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    QCOMPARE(w.Range(), QString("250.5"));
    QVERIFY(w.PanelShown());
}

void TestCommands::automaticPerElement_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("energy");
    QTest::addColumn<QString>("xmax");
    QTest::addColumn<QString>("psi0");
    QTest::addColumn<QString>("dpsi0");
    // The expected ranges are whole multiples of 130: 1040 is 8 of them, 2080 is 16 and 3120 is
    // 24. Different energies can therefore share a range, as the last three rows do with 130.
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
    TWindowDriver &w = *fx.window;
    w.PickElement(index);
    // The element list is in order of nuclear charge starting at 1, so index 4, B4+, has charge 5.
    QCOMPARE(w.NuclearCharge(), index + 1);
    // Typed after the element is picked, so that the row's energy is what the field holds when the
    // command runs. It is already in normal form and so reappears unchanged in the title.
    w.TypeEnergy(energy);
    Automatic();
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    QCOMPARE(w.Range(), xmax);
    QCOMPARE(w.Psi0(), psi0);
    QCOMPARE(w.Dpsi0(), dpsi0);
    QCOMPARE(w.WPlot().Title(), w.ElementName() + ":  " + energy + " eV");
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
    // A point as well as a comma is no number here: the text is refused as a whole and stays as
    // typed.
    QTest::newRow("auto_grouping") << false << "1.234,5" << "1.234,5" << " Die Energieeingabe ist unsinnig! ";
    QTest::newRow("manual_letters") << true << "abc" << "abc" << " Die Energieeingabe ist unsinnig! ";
    // The same "0" that "automatisch" refuses is accepted here, because "manuell" takes range and
    // start values from the fields and needs no estimate from the energy.
    QTest::newRow("manual_zeroIntegrates") << true << "0" << "0" << "";
}

// For a good entry the normalised text must appear in both field and title. For a bad one the run
// must stop before it touches the range, the panel or the plots.
void TestCommands::energyEntry()
{
    QFETCH(bool, manual);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, error);
    TWindowDriver &w = *fx.window;
    // The preparing run draws too. Without clearing its record, the check for 0 drawings at the
    // end would count it.
    if (manual) {
        Automatic();
        fx.probabilityCalls.clear();
    }
    const QString range = w.Range();
    w.TypeEnergy(typed);
    // Typing may leave the focus in the energy field. Moving it away first makes the focus check
    // below prove that the error put it there.
    w.FocusElsewhere();
    manual ? Manual() : Automatic();
    QCOMPARE(w.Energy(), shown);
    if (error.isEmpty()) {
        QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
        QCOMPARE(w.WPlot().Title(), "H:  " + shown + " eV");
        return;
    }
    QCOMPARE(fx.Errors(), QStringList{error});
    QCOMPARE(w.FocusedField(), TWindowDriver::Field::Energy);
    QCOMPARE(w.Range(), range); // nothing else changed
    // In the "automatisch" rows the failed run is the first one, so the panel is still hidden. In
    // the "manuell" rows the preparing run has shown it.
    QCOMPARE(w.PanelShown(), manual);
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 0);
}

// -200 passes the energy check, but the range estimated from it is 0 and the run then fails on a
// division. The 0 is already in the range field by then, while the panel is not yet shown and
// nothing has been drawn.
void TestCommands::energyTooLargeForTheRange()
{
    TWindowDriver &w = *fx.window;
    w.TypeEnergy("-200");
    Automatic();
    QCOMPARE(w.Range(), QString("0"));
    QCOMPARE(fx.Errors(), QStringList{"Gleitkommadivision durch Null."});
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 0);
    QVERIFY(!w.PanelShown());
    QCOMPARE(w.WPlot().Count(), 100000); // resized already, to the same count
}

void TestCommands::manualRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("error");
    // The field shows "abc,d" although the text is refused, so the point is replaced whether or
    // not the result converts to a number.
    QTest::newRow("lettersWithDot") << "abc.d" << "abc,d" << " Der maximale X-Wert ist unsinnig! ";
    QTest::newRow("zeroDividesByZero") << "0" << "0" << "Gleitkommadivision durch Null.";
    // This row gets past the integration and fails later than the 0 above: its windows are already
    // set when the drawing faults, which runWindows checks with the same range.
    QTest::newRow("negativeFailsInTheDrawing") << "-390" << "-390" << "Ungültige Gleitkommaoperation.";
    QTest::newRow("pointNormalised") << " 250.5 " << "250,5" << "";
}

void TestCommands::manualRange()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, error);
    TWindowDriver &w = *fx.window;
    Automatic();
    fx.probabilityCalls.clear();
    w.TypeEnergy(" -13.6 ");
    w.TypeRange(typed);
    Manual();
    // Holds for the refused ranges as well: the energy is read and written back in normal form
    // before the range is looked at.
    QCOMPARE(w.Energy(), QString("-13,6"));
    QCOMPARE(w.Range(), shown);
    if (error.isEmpty()) {
        QVERIFY(fx.Errors().isEmpty());
        QCOMPARE(w.WPlot().XMax(), 250.5L * 1e-12L);
        return;
    }
    QCOMPARE(fx.Errors(), QStringList{error});
    // The focus is checked for the message about the text of the range. The two arithmetic faults
    // come from the calculation or the drawing, not from reading a field.
    if (error.startsWith(" Der"))
        QCOMPARE(w.FocusedField(), TWindowDriver::Field::Range);
    // With a range of 0 the run stops before it sets the windows, so XMax is still the 390 pm of
    // the first run. The negative row is left out because it reaches the drawing.
    if (typed == "0") {
        QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 0);
        QCOMPARE(w.WPlot().XMax(), 3.9e-10L); // windows untouched
    }
}

// "manuell" takes start values, step count and mode from the window and leaves Wmax and the steps
// alone.
void TestCommands::manualUsesFieldsAsTheyStand()
{
    TWindowDriver &w = *fx.window;
    Automatic();
    // These values are far larger than the automatic ones but have the same ratio, -2.769628e25 /
    // 1.465625e15 = -1.8897e10, so the curve keeps its falling shape and its top is still psi(0).
    w.TypePsi0("1.465625e15");
    w.TypeDpsi0("-2,769628e25");
    w.SetSteps(200000);
    w.ChooseMode(1);
    const QString wmax = w.WmaxText();
    Manual();
    QVERIFY(fx.Errors().isEmpty());
    // The separator is changed and nothing else: the text is not rewritten in the "1,46563E+15"
    // style that "automatisch" uses.
    QCOMPARE(w.Psi0(), QString("1,465625e15"));
    QCOMPARE(w.WPlot().Count(), 200000);
    QCOMPARE(w.PsiPlot().YMax(), 1.465625e15L);
    QCOMPARE(w.WmaxText(), wmax);
    QCOMPARE(w.Steps(), 200000);

    // A later Wmax change against ψ values of 1e15: the redraw still ends.
    w.SetWmax(1);
    // A Wmax change sets the top of the psi window to Wmax / 100, here 1 / 100, however large the
    // samples are.
    QCOMPARE(w.PsiPlot().YMax(), 0.01L);
    // The run put the lower edge at -1.465625e15 / 11, about -1.3e14, and it is still far down
    // after the change. The redraw thus has to cope with a window reaching from there to 0.01.
    QVERIFY(w.PsiPlot().YMin() < -1e13L);
    QVERIFY(fx.Errors().isEmpty());
}

void TestCommands::startValuesRejected_data()
{
    QTest::addColumn<QString>("psi0");
    QTest::addColumn<QString>("dpsi0");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("psi0Shown");
    QTest::newRow("psi0") << "x" << "-1e10" << " Der Wert der Wellenfunktion PSI(0) ist unsinnig! " << "x";
    // Psi(0) is read before the slope, so "0.5" has already become "0,5" when the empty slope is
    // refused.
    QTest::newRow("dpsi0") << "0.5" << "" << " Die Ableitung der Wellenfunktion PSI'(0) ist unsinnig! " << "0,5";
    // With both start values 0 psi stays 0 throughout, so normalising it is 0 / 0. That is an
    // invalid operation, not a division by zero, hence the different message.
    QTest::newRow("bothZero_invalidAtNormalisation") << "0" << "0" << "Ungültige Gleitkommaoperation." << "0";
}

void TestCommands::startValuesRejected()
{
    QFETCH(QString, psi0);
    QFETCH(QString, dpsi0);
    QFETCH(QString, error);
    QFETCH(QString, psi0Shown);
    TWindowDriver &w = *fx.window;
    Automatic();
    fx.probabilityCalls.clear();
    w.TypePsi0(psi0);
    w.TypeDpsi0(dpsi0);
    Manual();
    QCOMPARE(fx.Errors(), QStringList{error});
    QCOMPARE(w.Psi0(), psi0Shown);
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 0);
    QCOMPARE(w.WPlot().YMax(), 0.11L);
}

// The step count has to be refused before the sample arrays are resized or written.
void TestCommands::stepCountBelowOne()
{
    TWindowDriver &w = *fx.window;
    Automatic();
    w.TypeInto(TWindowDriver::Field::Steps, "0");
    // A marker in one sample: if the run had recalculated the curve, the 42 would be gone, even
    // with the count unchanged.
    w.WPlot().SetValues(5, 42);
    Manual();
    QCOMPARE(fx.Errors(), QStringList{" Die Schrittzahl ist unsinnig! "});
    QCOMPARE(w.FocusedField(), TWindowDriver::Field::Steps);
    QCOMPARE(w.WPlot().Count(), 100000);
    QCOMPARE(w.WPlot().Values(5), 42.0L);
}

void TestCommands::automaticInPsiMode()
{
    TWindowDriver &w = *fx.window;
    w.ChooseMode(1);
    // A value that differs from what "automatisch" sets, so that the run has to change it. In psi
    // mode it sets 100, while firstAutomatic ends with 11.
    w.SetWmax(50);
    fx.probabilityCalls.clear();
    Automatic();
    QVERIFY(fx.Errors().isEmpty());
    QCOMPARE(w.WmaxText(), QString("100"));
    QVERIFY(w.PsiPlot().Visible());
    QVERIFY(!w.WPlot().Visible());
    // The height of the W window stays at 0.11 although Wmax now shows 100.
    QCOMPARE(w.WPlot().YMax(), 0.11L);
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
    TWindowDriver &w = *fx.window;
    w.PickElement(element);
    w.TypeEnergy(energy);
    Automatic();
    if (!manualPsi0.isEmpty()) {
        w.PsiPlot().SetValues(0, 42); // a run must write it
        w.TypePsi0(manualPsi0);
        Manual();
    }
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    long double psi0 = 0;
    // The expected value is read back from the field's text, for example 0.564190. Sample 0 must
    // equal the rounded number the user sees, not a more exact estimate behind it.
    QVERIFY(rtl::TryTextToFloat(w.Psi0().toStdString(), psi0));
    // Guards the comparison below, which an array of zeros would otherwise pass if the field read
    // 0.
    QVERIFY(psi0 != 0);
    QCOMPARE(w.PsiPlot().Values(0), psi0);
    QCOMPARE(w.WPlot().Values(0), 0.0L);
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
    TWindowDriver &w = *fx.window;
    // The preparing run comes before the typing because "automatisch" overwrites these fields, and
    // Wmax too: in automaticInPsiMode it turns 50 into 100.
    Automatic();
    w.TypePsi0(psi0);
    w.TypeDpsi0(dpsi0);
    w.TypeRange(range);
    w.SetWmax(wmax);
    Manual();
    QCOMPARE(fx.Errors(), errors);

    long double xmax = 0;
    QVERIFY(rtl::TryTextToFloat(range.toStdString(), xmax));
    xmax = xmax * solver::kPicometresToMetres;
    for (TFunction *plot : {&w.WPlot(), &w.PsiPlot()}) {
        QCOMPARE(plot->XMax(), xmax);
        // The margin is a twentieth of the range on the other side of 0: -1.95e-11 for 390 pm. For
        // -390 the signs turn round, and XMin = 1.95e-11 lies above XMax = -3.9e-10.
        QCOMPARE(plot->XMin(), (-xmax) / 20);
    }
    QCOMPARE(w.WPlot().YMax(), 0.11L);
    QCOMPARE(w.WPlot().YMin(), -1.0L / 110);

    long double lo = 0, hi = 0;
    QVERIFY(rtl::TryTextToFloat(psi0.toStdString(), lo));
    hi = lo;
    // The loop starts at 1 because sample 0 is psi(0), already in lo and hi from the text. It
    // includes Count itself, since the samples run from 0 to Count.
    for (std::int32_t i = 1; i <= w.PsiPlot().Count(); ++i) {
        lo = std::min(lo, w.PsiPlot().Values(i));
        hi = std::max(hi, w.PsiPlot().Values(i));
    }
    QCOMPARE(w.PsiPlot().YMax(), hi > 0 ? hi : 0);
    // If psi goes below 0 the lowest value is the edge, otherwise there is a margin of an eleventh
    // of the height. The falling curve gives -0.564190 / 11, about -0.0513. Its mirror image,
    // negative_psi, gives -0.564190 with the top at 0.
    QCOMPARE(w.PsiPlot().YMin(), lo < 0 ? lo : -hi / 11);
    // Makes sure a row really takes the branch of the lower edge it was written for.
    QCOMPARE(lo >= 0, psiStaysPositive);
}

// The typed name changes the title and nothing else: charge 2 and range 260 are still those of the
// picked entry, as in the He+ row.
void TestCommands::typedElementNameGoesIntoTitles()
{
    TWindowDriver &w = *fx.window;
    w.PickElement(1);
    w.TypeElementName("Helium");
    w.TypeEnergy("-54,4228");
    Automatic();
    QCOMPARE(w.NuclearCharge(), 2);
    QCOMPARE(w.Range(), QString("260"));
    QCOMPARE(w.WPlot().Title(), QString("Helium:  -54,4228 eV"));
}

using Field = TWindowDriver::Field;

Field AsField(int field)
{
    // The numbers are those of the "field" column in enterInAFieldIsAClick_data. Whatever is not
    // 4, 1 or 2 counts as the slope field, so callers must stay within 1 to 4.
    return field == 4 ? Field::Energy : field == 1 ? Field::Range : field == 2 ? Field::Psi0 : Field::Dpsi0;
}

// Makes one attempt in a window of its own and reports what it left. An empty psi0 or energy means
// that the text from the first "automatisch" stays.
TestCommands::Outcome TestCommands::Try(int field, const QString &text, const QString &psi0, const QString &energy,
                                        bool byEnter, int key)
{
    // A test calls this twice, for the click and for the Enter. Rebuilding the window gives both
    // the same start, with no errors, rows or focus carried over.
    fx.TearDown();
    fx.SetUp();
    TWindowDriver &w = *fx.window;
    Automatic();
    if (!psi0.isEmpty())
        w.TypePsi0(psi0);
    if (!energy.isEmpty())
        w.TypeEnergy(energy);
    // A copy of the count, taken after the preparing run, so that a new entry can be told from the
    // one already there.
    const auto rows = w.Model().Log().Entries().size();
    // Comes after the other two fields, so that the last typing is in the field whose Enter is
    // tested.
    w.KeyInto(AsField(field), text);
    fx.probabilityCalls.clear();
    // Qt reports the keypad's Enter with the keypad modifier, so the simulated key carries it as
    // well.
    if (byEnter)
        w.PressKey(AsField(field), Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    else if (field == 4)
        w.MouseClickAutomatic();
    else
        w.MouseClickManual();
    Outcome o;
    o.errors = fx.Errors();
    for (int i = 1; i <= 4; ++i)
        if (w.FocusedField() == AsField(i))
            o.focus = i;
    o.draws = WindowFixture::Draws(fx.probabilityCalls);
    const auto &entries = w.Model().Log().Entries();
    if (entries.size() > rows)
        o.newRow = w.Log().Row(0);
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
    // The faulty text is in another field than the one Enter is pressed in: the focus must go to
    // the energy, field 4, and not stay in field 1.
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
    // Enter is checked against the table first and then against the click, which ties the click to
    // the same expectations.
    QCOMPARE(entered.errors, error.isEmpty() ? QStringList{} : QStringList{error});
    // value(1) gives an empty string for an empty list, which matches the empty command of the
    // error rows.
    QCOMPARE(entered.newRow.value(1), command);
    QCOMPARE(entered.draws, command.isEmpty() ? 0 : 1);
    QCOMPARE(entered.focus, focusTo ? focusTo : field);
    QCOMPARE(clicked.focus, focusTo);
    QCOMPARE(entered.errors, clicked.errors);
    QCOMPARE(entered.draws, clicked.draws);
    // Column 0 is left out, so the two runs may differ there. After an error both lists are empty
    // and therefore equal.
    QCOMPARE(entered.newRow.mid(1), clicked.newRow.mid(1));
}

// A held Enter runs once, not once per repeat; the spin edits keep their
// own Enter, which beeps and runs nothing.
void TestCommands::enterHeldOrInASpinEdit()
{
    TWindowDriver &w = *fx.window;
    Automatic();
    // A reference to the live list, so its size below includes entries added later.
    const auto &entries = w.Model().Log().Entries();
    QWidget *energy = w.KeyTarget(Field::Energy);
    energy->setFocus();
    QTest::keyPress(energy, Qt::Key_Return);
    for (int i = 0; i < 3; ++i) {
        // The last argument marks the event as an auto-repeat, which QTest::keyPress cannot do. No
        // release comes in between, just as with a key held down.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(energy, &repeat);
    }
    QTest::keyRelease(energy, Qt::Key_Return);
    // One entry from the first "automatisch" and one from the first key press. The three repeats
    // add none.
    QCOMPARE(entries.size(), std::size_t{2});
    for (Field spin : {Field::Wmax, Field::Steps}) {
        w.Focus(spin);
        // The beep counter runs on, so the difference is what counts: two Enter presses, two
        // beeps.
        const int beeps = vcl::BeepCount();
        w.PressKey(spin, Qt::Key_Return);
        w.PressKey(spin, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(vcl::BeepCount(), beeps + 2);
    }
    QCOMPARE(entries.size(), std::size_t{2});
    QVERIFY(fx.Errors().isEmpty());
}

// The Q_OBJECT class is defined in a .cpp, so the .moc include has to follow it here, or its
// meta-object code would be missing at link time.
QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
