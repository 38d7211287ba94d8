// Turning the energy in the real window: keys and wheel step the field,
// each step is drawn as the clicked command would draw it, a rest logs one
// entry, errors come once; the readout says where the end goes.
#include "WindowFixture.h"

#include <access/Accessibility.h>
#include <plots/UFunction.h>
#include <texts/Texts.h>

#include <solver/RunAnalysis.h>

#include <cstring>

namespace {

// Compares the stored bytes, not the values, so 0 and -0 count as different. The counts are
// checked first because memcmp takes its length from a alone.
bool SameBits(const rtl::SampleBuffer &a, const rtl::SampleBuffer &b)
{
    return a.Count() == b.Count() &&
           std::memcmp(a.Samples().data(), b.Samples().data(), a.Samples().size() * sizeof(long double)) == 0;
}

} // namespace

// QtTest calls init and cleanup around each data row, so an expected number of log entries is
// counted from that row's own clicks and turns.
class TestTurning : public QObject {
    Q_OBJECT
private slots:
    void init() { fx.SetUp(); }
    void cleanup() { fx.TearDown(); }
    void keysTurnTheField_data();
    void keysTurnTheField();
    void onePressShowsTheRun();
    void burstLogsOneEntry();
    void enterAndFocusOutSettleAtOnce();
    void manualIsTurnedAsManual();
    void wheelOverAPlot();
    void rejectedEnergyOnce();
    void saidOnlyWhenItRests();
    void readoutTexts_data();
    void readoutTexts();

private:
    TWindowDriver &W() { return *fx.window; }
    // Reads the log anew on each call, which lets QTRY_COMPARE poll it until a delayed entry
    // arrives.
    std::size_t Entries() { return W().Model().Log().Entries().size(); }
    WindowFixture fx;
};

// An arrow key moves the last typed decimal place by one, a page key by ten: "-13,6" goes two
// tenths down to "-13,8", "-3,40" goes ten hundredths down to "-3,50". The number of places is
// kept, a typed point comes back as a comma, and text that is no number stays as it is.
void TestTurning::keysTurnTheField_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("up") << "-14" << QList<int>{Qt::Key_Up} << "-13";
    QTest::newRow("downTenths") << "-13,6" << QList<int>{Qt::Key_Down, Qt::Key_Down} << "-13,8";
    QTest::newRow("pageUp") << "-14,0" << QList<int>{Qt::Key_PageUp} << "-13,0";
    QTest::newRow("pageDown") << "-3,40" << QList<int>{Qt::Key_PageDown} << "-3,50";
    QTest::newRow("pointTyped") << "-13.6" << QList<int>{Qt::Key_Up} << "-13,5";
    QTest::newRow("noNumber") << "abc" << QList<int>{Qt::Key_Up} << "abc";
}

void TestTurning::keysTurnTheField()
{
    QFETCH(QString, start);
    QFETCH(QList<int>, keys);
    QFETCH(QString, shown);
    W().OpenCalculator();
    W().Focus(TWindowDriver::Field::Energy);
    W().TypeKeys(TWindowDriver::Field::Energy, start);
    for (int key : keys)
        W().PressKey(TWindowDriver::Field::Energy, Qt::Key(key));
    // The new text must stand in the field right after the key press, without waiting for a
    // drawing.
    QCOMPARE(W().Energy(), shown);
    QVERIFY(fx.Errors().isEmpty());
}

// "-14", Up: the plots show the run at -13 eV with its title, the fields
// what "automatisch" writes, and nothing is logged until the energy rests.
void TestTurning::onePressShowsTheRun()
{
    W().OpenCalculator();
    W().TypeEnergy("-14");
    W().Focus(TWindowDriver::Field::Energy);
    W().PressKey(TWindowDriver::Field::Energy, Qt::Key_Up);
    // QTRY_COMPARE runs the event loop while it waits, so a preview drawn after the key press has
    // returned is still seen.
    QTRY_COMPARE(W().WPlot().Title(), QString("H:  -13 eV"));
    QVERIFY(W().PanelShown());
    // True only until the rest period ends, hence checked as soon as the title is there.
    QCOMPARE(Entries(), std::size_t{0});
    QVERIFY(W().ReadoutShown());
    QVERIFY(W().ReadoutAnnounced().isEmpty()); // a preview is not announced

    // A separate calculation, run through the command without the window, is the reference for the
    // samples and both field texts.
    model::Calculation clicked;
    clicked.Automatic("-13");
    QVERIFY(SameBits(W().Model().Samples(model::TQuantity::Probability), clicked.Samples(model::TQuantity::Probability)));
    QCOMPARE(W().Range(), QString::fromStdString(clicked.LastInputs().rangeText));
    QCOMPARE(W().Psi0(), QString::fromStdString(clicked.LastInputs().psi0Text));

    QTRY_COMPARE_WITH_TIMEOUT(Entries(), std::size_t{1}, 3000);
    QCOMPARE(W().Model().Log().Entries().back().energyText, std::string("-13"));
    QCOMPARE(W().ReadoutAnnounced(), W().Readout());
}

// Ten quick presses from "-14,0" to "-13,0": one new row, at -13,0.
void TestTurning::burstLogsOneEntry()
{
    W().OpenCalculator();
    W().ClickAutomatic();
    // The click is logged at once; the burst must add a single entry to this one.
    QCOMPARE(Entries(), std::size_t{1});
    W().TypeEnergy("-14,0");
    W().Focus(TWindowDriver::Field::Energy);
    for (int i = 0; i < 10; ++i)
        W().PressKey(TWindowDriver::Field::Energy, Qt::Key_Up);
    QCOMPARE(W().Energy(), QString("-13,0"));
    QTRY_COMPARE_WITH_TIMEOUT(Entries(), std::size_t{2}, 3000);
    // Two more rest periods give a late second entry time to show up.
    QTest::qWait(2 * TEnergyTurning::kRestMs);
    QCOMPARE(Entries(), std::size_t{2});
    QCOMPARE(W().Model().Log().Entries().back().energyText, std::string("-13,0"));
    QCOMPARE(W().WPlot().Title(), QString("H:  -13,0 eV"));
    QVERIFY(fx.Errors().isEmpty());
}

void TestTurning::enterAndFocusOutSettleAtOnce()
{
    W().OpenCalculator();
    W().TypeEnergy("-14");
    W().Focus(TWindowDriver::Field::Energy);
    W().PressKey(TWindowDriver::Field::Energy, Qt::Key_Up);
    W().PressKey(TWindowDriver::Field::Energy, Qt::Key_Return);
    // Checked without waiting: the key press itself must end the turning.
    QVERIFY(!W().Turning());
    QTRY_COMPARE_WITH_TIMEOUT(Entries(), std::size_t{1}, 200); // well before the rest's half second
    // Enter settled; it did not click "automatisch" as well.
    QTest::qWait(50);
    QCOMPARE(Entries(), std::size_t{1});

    // The second turn starts from the settled -13, so leaving the field logs -12.
    W().PressKey(TWindowDriver::Field::Energy, Qt::Key_Up);
    W().FocusElsewhere();
    QVERIFY(!W().Turning());
    QTRY_COMPARE_WITH_TIMEOUT(Entries(), std::size_t{2}, 200);
    QCOMPARE(W().Model().Log().Entries().back().energyText, std::string("-12"));
    // Back at rest, Enter is the click it always was.
    W().Focus(TWindowDriver::Field::Energy);
    // No turning is under way now, so Enter runs the command and logs a third entry although the
    // energy has not changed.
    W().PressKey(TWindowDriver::Field::Energy, Qt::Key_Return);
    QCOMPARE(Entries(), std::size_t{3});
}

// After "manuell" a turn previews "manuell" with the fields as they stand.
void TestTurning::manualIsTurnedAsManual()
{
    W().OpenCalculator();
    W().ClickAutomatic();
    // A preview through "automatisch" would write its own range over the 500, so this value tells
    // the two commands apart.
    W().TypeRange("500");
    W().SetSteps(20000);
    W().ClickManual();
    W().TypeEnergy("-13,7");
    W().Focus(TWindowDriver::Field::Energy);
    W().PressKey(TWindowDriver::Field::Energy, Qt::Key_Up);
    QTRY_COMPARE(W().WPlot().Title(), QString("H:  -13,6 eV"));
    QCOMPARE(W().Range(), QString("500"));
    QCOMPARE(W().Steps(), 20000);
    W().FocusElsewhere();
    // The automatic run, the manual run and the settled turn make three.
    QTRY_COMPARE(Entries(), std::size_t{3});
    const model::TrialEntry &e = W().Model().Log().Entries().back();
    QCOMPARE(e.command, model::TTrialCommand::Manual);
    QCOMPARE(e.steps, 20000);
}

void TestTurning::wheelOverAPlot()
{
    W().OpenCalculator();
    W().ClickAutomatic();
    W().TypeEnergy("-13,6");
    // Wheel steps are signed: -2 lowers the energy by two tenths, and the same step size holds
    // over the field below.
    W().Wheel(&W().WPlot(), -2);
    QCOMPARE(W().Energy(), QString("-13,8"));
    QTRY_COMPARE(W().WPlot().Title(), QString("H:  -13,8 eV"));
    W().Wheel(W().EnergyField(), 1);
    QCOMPARE(W().Energy(), QString("-13,7"));
}

// Past what "automatisch" accepts: the click's box, once, and the turning
// stops with the focus in the field.
void TestTurning::rejectedEnergyOnce()
{
    W().OpenCalculator();
    W().ClickAutomatic();
    W().TypeEnergy("-199");
    W().Focus(TWindowDriver::Field::Energy);
    // The presses would lead from -199 down to -202, yet only one error box may come of them.
    for (int i = 0; i < 3; ++i)
        W().PressKey(TWindowDriver::Field::Energy, Qt::Key_Down);
    QTRY_COMPARE(fx.Errors(), QStringList{"Gleitkommadivision durch Null."});
    QTest::qWait(100);
    QCOMPARE(fx.Errors().size(), 1);
    QVERIFY(!W().Turning());
    QCOMPARE(W().Range(), QString("0"));
    QTest::qWait(2 * TEnergyTurning::kRestMs);
    // The one entry is the click's; the rejected energy is not logged after the rest period
    // either.
    QCOMPARE(Entries(), std::size_t{1});
}

// A screen reader hears the run the energy rests on, not the previews.
void TestTurning::saidOnlyWhenItRests()
{
    TAccessibility &access = *fx.form->Accessibility();
    W().OpenCalculator();
    W().ClickAutomatic();
    // Taken after the click, so that the click's own announcement is not counted.
    const int said = access.Announcements();
    W().TypeEnergy("-14,0");
    W().Focus(TWindowDriver::Field::Energy);
    for (int i = 0; i < 5; ++i)
        W().PressKey(TWindowDriver::Field::Energy, Qt::Key_Up);
    // Waiting for the title proves that a preview was drawn before the announcements are compared.
    QTRY_COMPARE(W().WPlot().Title(), QString("H:  -13,5 eV"));
    QCOMPARE(access.Announcements(), said);
    W().FocusElsewhere();
    QTRY_COMPARE(access.Announcements(), said + 1);
    QVERIFY(access.LastAnnouncement().contains(QStringLiteral("13,5")));
    QVERIFY(access.LastAnnouncement().contains(QStringLiteral("Knoten")));
}

// The ending travels as an int, which needs no metatype declaration, and is cast back in
// readoutTexts.
void TestTurning::readoutTexts_data()
{
    QTest::addColumn<int>("nodes");
    QTest::addColumn<int>("ending");
    QTest::addColumn<QString>("text");
    QTest::newRow("decays") << 0 << int(solver::TEnding::Decays) << "0 Knoten, klingt ab";
    QTest::newRow("up") << 1 << int(solver::TEnding::RunsAwayUp) << "1 Knoten, Psi läuft weg nach oben";
    QTest::newRow("down") << 2 << int(solver::TEnding::RunsAwayDown) << "2 Knoten, Psi läuft weg nach unten";
}

void TestTurning::readoutTexts()
{
    QFETCH(int, nodes);
    QFETCH(int, ending);
    QFETCH(QString, text);
    QCOMPARE(texts::Readout(nodes, solver::TEnding(ending)), text);
}

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included here, after the
// class.
QTEST_MAIN(TestTurning)
#include "tst_turning.moc"
