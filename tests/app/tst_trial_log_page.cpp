// The page "Protokoll" end to end through the window: rows after completed
// commands only, brackets, "Übernehmen", clearing, the CSV file, and the
// earlier curves under the current one. The page is reached through the
// window driver; the tests of its own widgets look at them: fonts and
// geometry in pageSitsBetweenBerechnungAndLizenz, tabOrderAndKeyboard's
// chain, pageMadeWhenFirstShownIsThePageMadeAtOnce and the widths in
// columnsFitTheWidth.
#include "WindowFixture.h"

#include <protocol/TrialLogPage.h>
#include <texts/Texts.h>
#include <export/SaveFileName.h>
#include <export/UMyPopupmenu.h>

#include <rtl/Math.h>
#include <solver/Constants.h>
#include <vcl/ExtDlgs.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLayout>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QHeaderView>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>

#include <cstring>
#include <map>
#include <algorithm>
#include <set>
#include <span>

namespace {

QByteArray BitmapDigest(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (int y = 0; y < rgb.height(); ++y)
        h.addData(QByteArrayView(reinterpret_cast<const char *>(rgb.constScanLine(y)), qsizetype{rgb.width()} * 4));
    return h.result().toHex().left(16);
}

// RFC 4180 fields: separator, quotes doubled inside quoted fields.
QList<QStringList> ParseCsv(const QString &text, QChar separator)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            row << field;
            field.clear();
        } else if (c == '\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    return rows;
}

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGrey = 0xFFC8C8C8;
constexpr vcl::TColor kLabelGrey = 0x767676;

struct Text {
    QRect box;
    QString text;
    vcl::TFont font;
};

// The texts of the last Draw in calls, with the boxes they were painted in.
std::vector<Text> TextsOfLastDraw(const std::vector<vcl::TCanvasCall> &calls, TFunction &plot)
{
    std::vector<Text> out;
    vcl::TCanvas &canvas = plot.Canvas();
    const vcl::TFont saved = canvas.Font();
    for (const auto &c : calls) {
        if (c.kind == vcl::TCanvasCall::Kind::Rectangle)
            out.clear();
        if (c.kind != vcl::TCanvasCall::Kind::TextOut)
            continue;
        canvas.Font() = c.font;
        out.push_back({QRect(QPoint(c.x1, c.y1), canvas.TextExtent(c.text)), c.text, c.font});
    }
    canvas.Font() = saved;
    return out;
}

// The last point on the picture of each grey stroke of the last Draw.
std::vector<QPoint> GreyEnds(const std::vector<vcl::TCanvasCall> &calls, const TFunction &plot)
{
    std::vector<QPoint> ends;
    const QRect picture(0, 0, plot.Width(), plot.Height());
    for (const auto &c : calls) {
        if (c.kind == vcl::TCanvasCall::Kind::Rectangle)
            ends.clear();
        if (c.pen.Color != 0xC8C8C8)
            continue;
        if (c.kind == vcl::TCanvasCall::Kind::MoveTo)
            ends.emplace_back(-1, -1);
        const QPoint p = c.kind == vcl::TCanvasCall::Kind::LineTo ? QPoint(c.x2, c.y2) : QPoint(c.x1, c.y1);
        if (!ends.empty() && picture.contains(p))
            ends.back() = p;
    }
    return ends;
}

} // namespace

class TestTrialLogPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pageSitsBetweenBerechnungAndLizenz();
    void threeRunsAroundTheGroundState();
    void noRowForAFailedCommand_data();
    void noRowForAFailedCommand();
    void manualRowKeepsItsFields();
    void applyRestoresTheRun_data();
    void applyRestoresTheRun();
    void clearAsks_data();
    void clearAsks();
    void csvRoundTrip_data();
    void csvRoundTrip();
    void csvFailureLeavesTheOldFile();
    void markersAndLogAgree();
    void tabOrderAndKeyboard();
    void pageMadeWhenFirstShownIsThePageMadeAtOnce_data();
    void pageMadeWhenFirstShownIsThePageMadeAtOnce();
    void earlierCurvesOffKeepsThePixels();
    void earlierCurvesOnLieUnderTheRedCurve();
    void earlierCurvesOfTheSameElementOnly();
    void earlierCurvesInTheVectorDrawing();
    void earlierCurvesLabelledClearOfThePlotsTexts_data();
    void earlierCurvesLabelledClearOfThePlotsTexts();
    void earlierCurvesSwitchedFromTheMenu();
    void earlierCurvesAreTheCalculationsOption();
    void fiveMillionStepRunsCostKilobytes();
    void columnsFitTheWidth_data();
    void columnsFitTheWidth();

private:
    TForm1 &F() { return *fx.form; }
    TWindowDriver &W() { return *fx.window; }
    TLogPageDriver L() { return W().Log(); }
    // For the tests of the page's own widgets.
    TTrialLogPage &Page() { return *fx.form->TrialLog(); }
    // Types the energy and clicks "automatisch", as a student would.
    void Automatic(const QString &energy);
    void Manual();
    QStringList Column(int column) { return L().Column(column); }
    WindowFixture fx;
    std::unique_ptr<QTemporaryDir> dir;
};

void TestTrialLogPage::init()
{
    dir = std::make_unique<QTemporaryDir>();
    SetProgramFolder(dir->path());
    fx.SetUp();
}

void TestTrialLogPage::cleanup()
{
    fx.TearDown();
    vcl::SetSaveDialogResponder(nullptr);
    SetProgramFolder(QString());
    QDir::setCurrent(QDir::tempPath());
    dir.reset();
}

void TestTrialLogPage::Automatic(const QString &energy)
{
    W().OpenCalculator();
    QApplication::processEvents();
    W().TypeKeys(TWindowDriver::Field::Energy, energy);
    W().MouseClickAutomatic();
}

void TestTrialLogPage::Manual()
{
    W().OpenCalculator();
    QApplication::processEvents();
    W().MouseClickManual();
}

void TestTrialLogPage::pageSitsBetweenBerechnungAndLizenz()
{
    QTabBar *bar = F().PageControl1->TabBar();
    QCOMPARE(bar->count(), 5);
    QStringList tabs;
    for (int i = 0; i < bar->count(); ++i)
        tabs << bar->tabText(i);
    QCOMPARE(tabs, (QStringList{"Theorie", "Berechnung", "Protokoll", "Auswertung", "Lizenz"}));
    QCOMPARE(F().PageControl1->Pages(2), F().TabSheet4);
    QCOMPARE(Page().font(), F().font());
    QCOMPARE(Page().Table()->font(), F().font());
    QCOMPARE(L().RowCount(), 0);
    QVERIFY(!L().EarlierCurvesChecked());
    QCOMPARE(L().Brackets(), QString("Noch kein Eigenwert eingegrenzt."));
    // Some headings on two lines, each whole as the tip.
    QStringList headings;
    for (QString h : L().Headings())
        headings << h.replace("-\n", "").replace('\n', ' ');
    const QStringList tips = L().HeadingTips();
    QCOMPARE(headings, texts::TrialHeadings());
    QCOMPARE(tips, texts::TrialHeadings());
    using Control = TLogPageDriver::Control;
    for (Control c : {Control::Table, Control::Brackets, Control::Apply, Control::Clear, Control::Save,
                      Control::EarlierCurves})
        QVERIFY2(!L().ToolTip(c).isEmpty(), qPrintable(L().Widget(c)->objectName()));
    // The page fills its sheet, at any window size.
    F().resize(900, 600);
    QApplication::processEvents();
    QCOMPARE(Page().geometry(), F().TabSheet4->rect());
}

void TestTrialLogPage::threeRunsAroundTheGroundState()
{
    for (const QString e : {"-14", "-13.6057", "-13"})
        Automatic(e);
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    QCOMPARE(L().RowCount(), 3);
    QCOMPARE(Column(0), (QStringList{"3", "2", "1"}));
    QCOMPARE(Column(3), (QStringList{"-13", "-13,6057", "-14"}));
    QCOMPARE(Column(1), (QStringList{"automatisch", "automatisch", "automatisch"}));
    QCOMPARE(Column(8), (QStringList{"1", "0", "0"}));
    QCOMPARE(Column(10), (QStringList{"läuft weg (-)", "klingt ab", "läuft weg (+)"}));
    QCOMPARE(Column(4), (QStringList{"100000", "100000", "100000"}));
    QCOMPARE(Column(5), (QStringList{"390", "390", "390"}));
    QCOMPARE(Column(6)[1], QString("5,64190E-01"));
    QCOMPARE(Column(7)[1], QString("-1,06616E+10"));
    QCOMPARE(Column(13)[1], QString("52,92 pm"));
    QCOMPARE(Column(11)[1], QString("3,681E-05"));
    QCOMPARE(Column(9), (QStringList{"-", "+", "+"}));
    std::vector<int> signs;
    for (const auto &e : W().Model().Log().Entries())
        signs.push_back(e.analysis.endSign);
    QCOMPARE(signs, (std::vector<int>{1, 1, -1}));
    QCOMPARE(L().Brackets(), QString("Eigenwert eingegrenzt: H, 1s (0 Knoten): zwischen -13,6057 und -13 eV"));
    // The newest row is selected, ready for "Übernehmen".
    QCOMPARE(L().SelectedRows().size(), 1);
    QCOMPARE(L().SelectedRows().front(), 0);
}

void TestTrialLogPage::noRowForAFailedCommand_data()
{
    QTest::addColumn<QString>("energy");
    QTest::addColumn<QString>("error");
    QTest::newRow("nonsense_energy") << "abc" << " Die Energieeingabe ist unsinnig! ";
    QTest::newRow("energy_0") << "0" << " Die Energieeingabe ist unsinnig! ";
    QTest::newRow("range_0_after_estimate") << "-1000" << "Gleitkommadivision durch Null.";
}

void TestTrialLogPage::noRowForAFailedCommand()
{
    QFETCH(QString, energy);
    QFETCH(QString, error);
    Automatic("-14");
    Automatic(energy);
    QCOMPARE(fx.Errors(), QStringList{error});
    QCOMPARE(L().RowCount(), 1);
    QCOMPARE(Column(3), QStringList{"-14"});
}

void TestTrialLogPage::manualRowKeepsItsFields()
{
    Automatic("-13,6057");
    W().TypeRange(" 400 ");
    W().TypePsi0("0.5");
    Manual();
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    QCOMPARE(L().RowCount(), 2);
    const QStringList row = L().Row(0);
    QCOMPARE(row[1], QString("manuell"));
    QCOMPARE(row[5], QString("400"));
    QCOMPARE(row[6], QString("0,5"));
    // A failing "manuell" adds nothing.
    W().TypeRange("abc");
    Manual();
    QCOMPARE(fx.Errors(), QStringList{" Der maximale X-Wert ist unsinnig! "});
    QCOMPARE(L().RowCount(), 2);
}

// The ten bytes of each extended real; the padding is left out.
bool SameBits(std::span<const long double> a, std::span<const long double> b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], 10) != 0)
            return false;
    return true;
}

// Select a row by keyboard or mouse, "Übernehmen": element, energy, range,
// start values and step count go back, nothing runs; "manuell" then gives
// the row's run again, to the bit. -4,4 eV is estimated at 7 · 130 pm, whose
// text "910" read back is another real than the estimate's.
void TestTrialLogPage::applyRestoresTheRun_data()
{
    QTest::addColumn<int>("rowsDown"); // from the newest row
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<int>("element");
    QTest::addColumn<QString>("energy");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("psi0");
    QTest::addColumn<QString>("dpsi0");
    QTest::addColumn<int>("steps");
    QTest::newRow("manuell_row") << 0 << false << 1 << "-50" << "300" << "1,5" << "-4,57217E+09" << 2000;
    QTest::newRow("automatisch_row_range_off_its_text") << 1 << false << 0 << "-4,4" << "910" << "2,41949E-01"
                                                         << "-4,57217E+09" << 100000;
    QTest::newRow("automatisch_row") << 2 << false << 0 << "-14" << "390" << "5,76409E-01" << "-1,08925E+10"
                                     << 100000;
    QTest::newRow("automatisch_row_by_mouse") << 1 << true << 0 << "-4,4" << "910" << "2,41949E-01"
                                              << "-4,57217E+09" << 100000;
}

void TestTrialLogPage::applyRestoresTheRun()
{
    QFETCH(int, rowsDown);
    QFETCH(bool, byMouse);
    QFETCH(int, element);
    QFETCH(QString, energy);
    QFETCH(QString, range);
    QFETCH(QString, psi0);
    QFETCH(QString, dpsi0);
    QFETCH(int, steps);

    std::map<int, std::pair<std::vector<long double>, std::vector<long double>>> runs;
    const auto keep = [&] {
        const auto w = W().WPlot().Samples();
        const auto psi = W().PsiPlot().Samples();
        runs[W().Model().Log().Entries().back().number] = {{w.begin(), w.end()}, {psi.begin(), psi.end()}};
    };
    Automatic("-14");
    keep();
    Automatic("-4,4");
    keep();
    QVERIFY(rtl::fp::Mul(910.0L, solver::kPicometresToMetres) != W().Model().Log().Entries().back().xmax);
    W().ChooseElement(1);
    W().TypeRange("300");
    W().TypePsi0("1,5");
    W().SetSteps(2000);
    W().TypeEnergy("-50");
    Manual();
    keep();
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));

    // Change everything, then go back through the page.
    W().ChooseElement(4);
    W().TypeEnergy("-1");
    W().TypeRange("777");
    W().TypePsi0("9");
    W().TypeDpsi0("-9");
    W().SetSteps(3000);
    const int draws = WindowFixture::Draws(fx.probabilityCalls);

    W().OpenLog();
    QApplication::processEvents();
    if (byMouse)
        L().MouseClickRow(rowsDown);
    else
        L().SelectRowByKeys(rowsDown);
    const model::TrialEntry row = W().Model().Log().Entries()[static_cast<std::size_t>(2 - rowsDown)];
    const QStringList shown = L().Row(rowsDown);
    L().MouseClickApply();

    QCOMPARE(W().NuclearCharge(), element + 1);
    QCOMPARE(W().ElementName(), W().ListedElement(element));
    QCOMPARE(W().ElementIndex(), element);
    QCOMPARE(W().Energy(), energy);
    QCOMPARE(W().Range(), range);
    QCOMPARE(W().Psi0(), psi0);
    QCOMPARE(W().Dpsi0(), dpsi0);
    QCOMPARE(W().Steps(), steps);
    QVERIFY(W().CalculatorOpen());
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), draws);
    QCOMPARE(L().RowCount(), 3);
    QVERIFY(fx.Errors().isEmpty());

    Manual();
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    const model::TrialEntry &again = W().Model().Log().Entries().back();
    QCOMPARE(again.command, model::TTrialCommand::Manual);
    QVERIFY(SameBits({&again.xmax, 1}, {&row.xmax, 1}));
    QVERIFY(SameBits(W().WPlot().Samples(), runs[row.number].first));
    QVERIFY(SameBits(W().PsiPlot().Samples(), runs[row.number].second));
    QCOMPARE(L().Row(0).mid(2), shown.mid(2));

    // Once the student edits the range, it is the typed one again.
    W().TypeKeys(TWindowDriver::Field::Range, range);
    Manual();
    QCOMPARE(W().Model().Log().Entries().back().xmax, rtl::fp::Mul(range.toInt() * 1.0L, solver::kPicometresToMetres));
}

void TestTrialLogPage::clearAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Nein_keeps_the_rows") << false;
    QTest::newRow("Ja_clears") << true;
}

void TestTrialLogPage::clearAsks()
{
    QFETCH(bool, yes);
    Automatic("-14");
    Automatic("-13");
    fx.confirmAnswer = yes ? vcl::mrYes : vcl::mrNo;
    fx.boxes.clear();
    L().MouseClickClear();
    QCOMPARE(fx.boxes.size(), qsizetype{1});
    QCOMPARE(fx.boxes[0].kind, vcl::TBoxKind::Confirmation);
    QCOMPARE(fx.boxes[0].text, QString("Protokoll leeren?"));
    QCOMPARE(L().RowCount(), yes ? 0 : 2);
    QCOMPARE(W().Model().Earlier().Runs(), std::size_t{yes ? 0u : 2u});
    QCOMPARE(L().Brackets().startsWith("Eigenwert"), !yes);
    if (yes) {
        Automatic("-15");
        QCOMPARE(Column(0), QStringList{"1"});
    }
}

// Under a comma locale ";" and decimal commas, under a point locale ","
// and points; what is read back is what the table shows.
void TestTrialLogPage::csvRoundTrip_data()
{
    QTest::addColumn<char>("decimal");
    QTest::addColumn<QChar>("separator");
    QTest::newRow("comma_locale") << ',' << QChar(';');
    QTest::newRow("point_locale") << '.' << QChar(',');
}

void TestTrialLogPage::csvRoundTrip()
{
    QFETCH(char, decimal);
    QFETCH(QChar, separator);
    fx.TearDown();
    fx.SetUp(true, decimal);
    Automatic(decimal == ',' ? "-1,5117" : "-1.5117");
    Automatic("-13");
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));

    fx.dialogAnswer = QStringLiteral("versuche"); // the dialog adds ".csv"
    L().MouseClickSave();
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    QFile file(dir->filePath("Daten/versuche.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF")); // for spreadsheets that would guess another code
    const QString text = QString::fromUtf8(bytes.mid(3));
    QVERIFY(!text.contains('\r'));
    const QList<QStringList> rows = ParseCsv(text, separator);
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[0], texts::TrialHeadings());
    for (int r = 0; r < 2; ++r)
        QCOMPARE(rows[r + 1], L().Row(r));
    // The three maxima of 3s in one field, quoted where the separator is ";".
    QCOMPARE(rows[2][13], decimal == ',' ? QString("39,17 pm; 221,5 pm; 691,9 pm") : QString("39.17 pm; 221.5 pm; 691.9 pm"));
    QCOMPARE(text.contains("\"39,17 pm; 221,5 pm; 691,9 pm\""), decimal == ',');
    QCOMPARE(rows[2][3], decimal == ',' ? QString("-1,5117") : QString("-1.5117"));
    // Under the rows and an empty line, the bracket as the page shows it,
    // quoted where the separator is ",".
    QCOMPARE(rows[3], QStringList{""});
    QCOMPARE(rows[4], QStringList{L().Brackets()});
    QCOMPARE(rows[4][0], decimal == ',' ? QString("Eigenwert eingegrenzt: H, 2s (1 Knoten): zwischen -13 und -1,5117 eV")
                                        : QString("Eigenwert eingegrenzt: H, 2s (1 Knoten): zwischen -13 und -1.5117 eV"));
    QCOMPARE(text.endsWith("eV\"\n"), decimal == '.');
    QCOMPARE(QDir(dir->filePath("Daten")).entryList(QDir::Files), QStringList{"versuche.csv"});
}

// A target that cannot be written: the box says so in the pictures' words,
// an existing file keeps its bytes, no temporary file is left behind.
void TestTrialLogPage::csvFailureLeavesTheOldFile()
{
    Automatic("-14");
    QDir(dir->path()).mkpath("Daten/ordner.csv");
    fx.dialogAnswer = QStringLiteral("ordner.csv");
    L().MouseClickSave();
    QCOMPARE(fx.Errors().size(), 1);
    QVERIFY2(fx.Errors()[0].startsWith("Datei \"" + QDir::toNativeSeparators(dir->filePath("Daten/ordner.csv")) +
                                       "\" kann nicht erstellt werden. "),
             qPrintable(fx.Errors()[0]));

    // Replacing an existing file asks first; "Nein" leaves it alone.
    QFile old(dir->filePath("Daten/alt.csv"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("alt\n");
    old.close();
    fx.confirmAnswer = vcl::mrNo;
    fx.dialogAnswer = QStringLiteral("alt.csv");
    L().MouseClickSave();
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("alt\n"));
    old.close();
    QCOMPARE(QDir(dir->filePath("Daten")).entryList(QDir::Files), QStringList{"alt.csv"});
    fx.confirmAnswer = vcl::mrYes;
    L().MouseClickSave();
    QVERIFY(old.open(QIODevice::ReadOnly));
    QVERIFY(old.readAll().startsWith("\xEF\xBB\xBFNr.;Befehl;"));
}

// One maximum rule: the log lists exactly the radii the markers label.
void TestTrialLogPage::markersAndLogAgree()
{
    Automatic("-13,6057");
    W().TypeRange("2000");
    W().TypeEnergy("100000");
    fx.probabilityCalls.clear();
    Manual();
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    QStringList labels;
    for (const auto &c : fx.probabilityCalls)
        if (c.kind == vcl::TCanvasCall::Kind::TextOut && c.font.Color == vcl::clBlue)
            labels << c.text;
    const solver::RunAnalysis &a = W().Model().Log().Entries().back().analysis;
    QCOMPARE(a.maximaCount, labels.size());
    QVERIFY(labels.size() > int(solver::kKeptMaxima));
    QStringList kept;
    for (const long double r : a.maximaPm)
        kept << QString::fromStdString(rtl::FloatToStrGeneral(r, 4, 1)) + " pm";
    QCOMPARE(kept, labels.mid(0, kept.size()));
    QVERIFY(Column(13)[0].endsWith(QStringLiteral("… (%1 Maxima)").arg(labels.size())));
}

void TestTrialLogPage::tabOrderAndKeyboard()
{
    Automatic("-14");
    Automatic("-13");
    W().OpenLog();
    QApplication::processEvents();
    const QList<QWidget *> chain{Page().Table(),      Page().ApplyButton(), Page().ClearButton(),
                                 Page().SaveButton(), Page().OpenButton(),  Page().EarlierCurvesBox()};
    Page().Table()->setFocus();
    QApplication::processEvents();
    for (int i = 1; i < chain.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), chain[i]);
    }
    for (int i = chain.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), chain[i]);
    }
    // Rows by the arrow keys; space toggles the box.
    using Control = TLogPageDriver::Control;
    L().PressKey(Control::Table, Qt::Key_Down);
    QCOMPARE(L().SelectedRows().front(), 1);
    L().PressKey(Control::Table, Qt::Key_Up);
    QCOMPARE(L().SelectedRows().front(), 0);
    L().Focus(Control::EarlierCurves);
    L().PressKey(Control::EarlierCurves, Qt::Key_Space);
    QVERIFY(L().EarlierCurvesChecked());
}

namespace {

// The window's whole focus chain, each control by its class, name and text.
QStringList FocusChain(QWidget *window)
{
    QStringList out;
    QWidget *w = window;
    do {
        QString text;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        out << QStringLiteral("%1/%2/%3/%4").arg(w->metaObject()->className(), w->objectName(), text).arg(w->focusPolicy());
        w = w->nextInFocusChain();
    } while (w != window);
    return out;
}

struct PageState {
    QStringList chain;
    QList<QStringList> rows;
    QList<int> widths;
    QList<int> selected;
    QString brackets;
};

PageState StateOf(TForm1 &form)
{
    TTrialLogPage &page = *form.TrialLog();
    PageState s;
    s.chain = FocusChain(&form);
    QTableView *t = page.Table();
    for (int r = 0; r < t->model()->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < t->model()->columnCount(); ++c)
            row << t->model()->index(r, c).data().toString();
        s.rows << row;
    }
    for (int c = 0; c < t->model()->columnCount(); ++c)
        s.widths << t->columnWidth(c);
    for (const QModelIndex &i : t->selectionModel()->selectedIndexes())
        s.selected << i.row();
    s.brackets = page.BracketsLabel()->text();
    return s;
}

} // namespace

// The page makes its controls only when first shown (or asked for). When
// the student gets there it is what a page made with the window would be:
// rows, column widths, selection, brackets and the window's tab order.
void TestTrialLogPage::pageMadeWhenFirstShownIsThePageMadeAtOnce_data()
{
    QTest::addColumn<QStringList>("energies");
    QTest::newRow("no run") << QStringList{};
    QTest::newRow("one run") << QStringList{"-14"};
    QTest::newRow("bracket and a wider row") << QStringList{"-14", "-13,6057", "-2", "-13"};
}

void TestTrialLogPage::pageMadeWhenFirstShownIsThePageMadeAtOnce()
{
    QFETCH(QStringList, energies);
    QVERIFY(!L().Made());
    for (const QString &e : energies)
        Automatic(e);
    QVERIFY(!L().Made());
    W().OpenLog();
    QApplication::processEvents();
    QVERIFY(L().Made());
    QVERIFY(L().Shown(TLogPageDriver::Control::Table));
    QVERIFY(L().Shown(TLogPageDriver::Control::EarlierCurves));
    QCOMPARE(Page().Table()->geometry().top(), Page().contentsRect().top() + Page().layout()->contentsMargins().top());
    const PageState lazy = StateOf(F());

    fx.TearDown();
    fx.SetUp();
    Page().Build();
    for (const QString &e : energies)
        Automatic(e);
    W().OpenLog();
    QApplication::processEvents();
    const PageState atOnce = StateOf(F());
    QCOMPARE(lazy.chain, atOnce.chain);
    QCOMPARE(lazy.rows, atOnce.rows);
    QCOMPARE(lazy.widths, atOnce.widths);
    QCOMPARE(lazy.selected, atOnce.selected);
    QCOMPARE(lazy.brackets, atOnce.brackets);
    QCOMPARE(lazy.rows.size(), energies.size());
}

// With the box off, earlier runs change nothing of the picture: the pinned
// digests of a fresh window's ground state.
void TestTrialLogPage::earlierCurvesOffKeepsThePixels()
{
    fx.TearDown();
    fx.SetUp(false);
    for (const QString e : {"-14", "-13", "-10", "-13,6057"}) {
        W().TypeEnergy(e);
        W().ClickAutomatic();
    }
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    QCOMPARE(L().RowCount(), 4);
    QCOMPARE(QString(BitmapDigest(W().WPlot().Bitmap())), QString("17ceb23b219ad823"));
    QCOMPARE(QString(BitmapDigest(W().PsiPlot().Bitmap())), QString("d511d5532f7c7eda"));
    // On and off again: the same picture.
    L().ClickEarlierCurves();
    QVERIFY(L().EarlierCurvesChecked());
    QVERIFY(QString(BitmapDigest(W().WPlot().Bitmap())) != QString("17ceb23b219ad823"));
    L().ClickEarlierCurves();
    QCOMPARE(QString(BitmapDigest(W().WPlot().Bitmap())), QString("17ceb23b219ad823"));
    QCOMPARE(QString(BitmapDigest(W().PsiPlot().Bitmap())), QString("d511d5532f7c7eda"));
}

void TestTrialLogPage::earlierCurvesOnLieUnderTheRedCurve()
{
    L().MouseClickEarlierCurves();
    Automatic("-13,6057");
    // The plot's own curve is no earlier curve: nothing grey yet.
    for (const auto &c : fx.probabilityCalls)
        QVERIFY(c.pen.Color != 0xC8C8C8);

    for (const QString e : {"-15", "-14", "-13", "-12", "-11", "-13,6057"})
        Automatic(e);
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    const QImage with = W().WPlot().Bitmap().convertToFormat(QImage::Format_RGB32);
    std::vector<QRect> labels;
    for (const Text &t : TextsOfLastDraw(fx.probabilityCalls, W().WPlot()))
        if (t.font.Color == kLabelGrey)
            labels.push_back(t.box);
    QCOMPARE(labels.size(), std::size_t{5});
    L().MouseClickEarlierCurves();
    const QImage without = W().WPlot().Bitmap().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(with.size(), without.size());
    // Draw paints the control's area; a bitmap made larger before the
    // window took its size keeps old pixels beyond it.
    const int width = W().WPlot().Width(), height = W().WPlot().Height();
    int grey = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb a = without.pixel(x, y), b = with.pixel(x, y);
            QVERIFY(a != kGrey);
            const bool label =
                std::any_of(labels.begin(), labels.end(), [&](const QRect &r) { return r.contains(x, y); });
            if (a == kRed)
                QCOMPARE(b, kRed); // the red curve on top, whole
            else if (a != b && !label)
                QCOMPARE(b, kGrey);
            grey += b == kGrey;
        }
    QVERIFY(grey > 1000);
    L().MouseClickEarlierCurves();

    // Grey strokes come before the first red one; five curves, each one
    // stroke, the oldest of six earlier ones (-15) left out.
    fx.probabilityCalls.clear();
    W().SetWmax(20);
    int strokes = 0;
    bool redSeen = false;
    for (const auto &c : fx.probabilityCalls) {
        if (c.kind == vcl::TCanvasCall::Kind::Rectangle) {
            strokes = 0;
            redSeen = false;
        }
        if (c.kind == vcl::TCanvasCall::Kind::LineTo && c.pen.Color == vcl::clRed)
            redSeen = true;
        if (c.kind == vcl::TCanvasCall::Kind::MoveTo && c.pen.Color == 0xC8C8C8) {
            QVERIFY(!redSeen);
            ++strokes;
        }
    }
    QCOMPARE(strokes, 5);

    // The psi plot shows its earlier curves too.
    const QImage psi = W().PsiPlot().Bitmap().convertToFormat(QImage::Format_RGB32);
    int psiGrey = 0;
    for (int y = 0; y < psi.height(); ++y)
        for (int x = 0; x < psi.width(); ++x)
            psiGrey += psi.pixel(x, y) == kGrey;
    QVERIFY(psiGrey > 1000);
}

void TestTrialLogPage::earlierCurvesOfTheSameElementOnly()
{
    L().MouseClickEarlierCurves();
    Automatic("-14");
    W().ChooseElement(1);
    fx.probabilityCalls.clear();
    Automatic("-54,4228");
    for (const auto &c : fx.probabilityCalls)
        QVERIFY(c.pen.Color != 0xC8C8C8);
    // Back to hydrogen without a run: the plot still shows helium, so still
    // no hydrogen curve under it.
    W().ChooseElement(0);
    fx.probabilityCalls.clear();
    W().SetWmax(20);
    QVERIFY(WindowFixture::Draws(fx.probabilityCalls) > 0);
    for (const auto &c : fx.probabilityCalls)
        QVERIFY(c.pen.Color != 0xC8C8C8);
    // A second hydrogen run shows the first one.
    Automatic("-13");
    std::set<vcl::TColor> colours;
    for (const auto &c : fx.probabilityCalls)
        colours.insert(c.pen.Color);
    QVERIFY(colours.count(0xC8C8C8));
}

// The vector drawing replays the same canvas operations, grey ones included.
void TestTrialLogPage::earlierCurvesInTheVectorDrawing()
{
    for (const QString e : {"-14", "-13", "-13,6057"})
        Automatic(e);
    TFunction &plot = W().WPlot();
    const auto vector = [&plot] {
        QImage image(plot.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const bool drawn = plot.DrawVector(painter);
        painter.end();
        return drawn ? image : QImage();
    };
    const QImage off = vector();
    QVERIFY(!off.isNull());
    L().MouseClickEarlierCurves();
    const QImage on = vector();
    QVERIFY(!on.isNull());
    // Edges may be smoothed; the strokes themselves are the light grey.
    int grey = 0;
    for (int y = 0; y < on.height(); ++y)
        for (int x = 0; x < on.width(); ++x)
            grey += on.pixel(x, y) != off.pixel(x, y) && on.pixel(x, y) == kGrey;
    QVERIFY2(grey > 500, qPrintable(QString::number(grey)));
}

// Each grey curve gets its energy once, small and grey, at the right end of
// what shows of it; no label touches another, a text of the plot's own
// (title, scales, markers) or the picture's edge.
void TestTrialLogPage::earlierCurvesLabelledClearOfThePlotsTexts_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("energies"); // the last one is on the plot
    QTest::newRow("W_around_1s") << 0 << QStringList{"-14", "-13", "-12", "-10", "-13,6057"};
    QTest::newRow("Psi_around_1s") << 1 << QStringList{"-14", "-13", "-12", "-10", "-13,6057"};
    // Decaying ends close together on the axis, by the x scale's labels.
    QTest::newRow("W_2s_and_3s") << 0 << QStringList{"-3,4", "-3,41", "-1,51", "-1,52", "-3,4014"};
    QTest::newRow("Psi_runaways") << 1 << QStringList{"-15", "-11", "-8", "-5", "-3,4014"};
}

void TestTrialLogPage::earlierCurvesLabelledClearOfThePlotsTexts()
{
    QFETCH(int, mode);
    QFETCH(QStringList, energies);
    L().SetEarlierCurves(true);
    W().MouseClickMode(mode);
    for (const QString &e : energies)
        Automatic(e);
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    TFunction &plot = mode == 0 ? W().WPlot() : W().PsiPlot();
    const auto &calls = mode == 0 ? fx.probabilityCalls : fx.psiCalls;
    const QRect picture(0, 0, plot.Width(), plot.Height());
    std::vector<Text> grey, own;
    for (const Text &t : TextsOfLastDraw(calls, plot))
        (t.font.Color == kLabelGrey ? grey : own).push_back(t);
    QVERIFY(own.size() >= 3);
    const std::vector<QPoint> ends = GreyEnds(calls, plot);
    QCOMPARE(ends.size(), std::size_t(energies.size() - 1));
    auto lastDraw = calls.end();
    while (lastDraw != calls.begin() && (lastDraw == calls.end() || lastDraw->kind != vcl::TCanvasCall::Kind::Rectangle))
        --lastDraw;
    QCOMPARE(grey.size(), ends.size());
    QStringList texts;
    for (std::size_t i = 0; i < grey.size(); ++i) {
        const Text &t = grey[i];
        texts << t.text;
        QCOMPARE(t.font.Size, 9);
        QVERIFY(picture.contains(t.box));
        for (const Text &o : own)
            QVERIFY2(!t.box.intersects(o.box), qPrintable(t.text + " on " + o.text));
        for (std::size_t j = 0; j < i; ++j)
            QVERIFY(!t.box.intersects(grey[j].box));
        // Nor under the red curve, which is drawn over it (2 pixels wide).
        for (auto c = lastDraw; c != calls.end(); ++c)
            if (c->kind == vcl::TCanvasCall::Kind::LineTo && c->pen.Color == vcl::clRed)
                QVERIFY2(!t.box.adjusted(-1, -1, 1, 1).intersects(
                             QRect(QPoint(std::min(c->x1, c->x2), std::min(c->y1, c->y2)),
                                   QPoint(std::max(c->x1, c->x2), std::max(c->y1, c->y2)))),
                         qPrintable(t.text + " under the red curve"));
    }
    // The newest earlier run first, each at its own curve's end.
    QStringList want;
    for (qsizetype i = energies.size() - 2; i >= 0; --i)
        want << energies[i] + " eV";
    QCOMPARE(texts, want);
    for (std::size_t i = 0; i < grey.size(); ++i) {
        const QPoint end = ends[ends.size() - 1 - i]; // strokes go oldest first
        QCOMPARE(grey[i].box.right() + 1, std::max(grey[i].box.width(), std::min(end.x() - 2, plot.Width())));
    }
    if (qEnvironmentVariableIsSet("PIN_DUMP"))
        plot.Bitmap().save(QStringLiteral("/tmp/labels_%1.png").arg(QTest::currentDataTag()));

    // Off: no label, no grey.
    L().SetEarlierCurves(false);
    for (const Text &t : TextsOfLastDraw(calls, plot))
        QVERIFY(t.font.Color != kLabelGrey);
    QVERIFY(GreyEnds(calls, plot).empty());
}

// The plots' menu has the page's switch as its last entry: either one
// switches, both show it, before the page was ever made too.
void TestTrialLogPage::earlierCurvesSwitchedFromTheMenu()
{
    Automatic("-14");
    Automatic("-13");
    QVERIFY(!L().Made());
    TMyPopupmenu *menu = F().Menu();
    vcl::TMenuItem *item = menu->EarlierCurvesItem();
    const auto choose = [&](QWidget *picture) {
        QTest::mousePress(picture, Qt::RightButton, Qt::NoModifier, QPoint(60, 60));
        QVERIFY(menu->isVisible());
        QVERIFY(item->isVisible());
        QCOMPARE(menu->actions().back(), item);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
        QApplication::processEvents();
        QVERIFY(!menu->isVisible());
    };
    QVERIFY(item->isCheckable());
    QVERIFY(!item->isChecked());
    fx.probabilityCalls.clear();
    choose(&W().WPlot());
    QVERIFY(item->isChecked());
    QVERIFY(L().EarlierCurvesOn());
    QVERIFY(!GreyEnds(fx.probabilityCalls, W().WPlot()).empty());
    QVERIFY(!L().Made());
    QVERIFY(L().EarlierCurvesChecked()); // made now, as switched

    W().OpenLog();
    QApplication::processEvents();
    L().MouseClickEarlierCurves();
    QVERIFY(!item->isChecked());
    QVERIFY(GreyEnds(fx.probabilityCalls, W().WPlot()).empty());
    L().MouseClickEarlierCurves();
    QVERIFY(item->isChecked());
    W().OpenCalculator();
    QApplication::processEvents();
    choose(&W().WPlot());
    QVERIFY(!L().EarlierCurvesChecked());
    QVERIFY(GreyEnds(fx.probabilityCalls, W().WPlot()).empty());

    // Not on the theory picture.
    W().OpenTheory();
    QApplication::processEvents();
    QTest::mousePress(&W().TheoryPicture(), Qt::RightButton, Qt::NoModifier, QPoint(60, 60));
    QVERIFY(menu->isVisible());
    QVERIFY(!item->isVisible());
    menu->hide();
}

// Box, menu and plots follow the option whoever sets it; the other options
// leave the plots alone.
void TestTrialLogPage::earlierCurvesAreTheCalculationsOption()
{
    Automatic("-14");
    Automatic("-13");
    W().OpenLog();
    QApplication::processEvents();
    model::Calculation &calculation = F().Model();
    model::ViewOptions options = calculation.Options();
    options.earlierCurves = true;
    fx.probabilityCalls.clear();
    calculation.SetOptions(options);
    QVERIFY(L().EarlierCurvesChecked());
    QVERIFY(F().Menu()->EarlierCurvesItem()->isChecked());
    QVERIFY(!GreyEnds(fx.probabilityCalls, W().WPlot()).empty());

    options.exactValues = !options.exactValues;
    fx.probabilityCalls.clear();
    calculation.SetOptions(options);
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 0);
    QVERIFY(L().EarlierCurvesChecked());

    L().MouseClickEarlierCurves();
    QVERIFY(!calculation.Options().earlierCurves);
    QVERIFY(!F().Menu()->EarlierCurvesItem()->isChecked());
    QVERIFY(GreyEnds(fx.probabilityCalls, W().WPlot()).empty());
}

// What the earlier curves keep of five runs of 10^6 steps, against the two
// sample arrays of 10^6 + 1 extended reals that each run fills.
void TestTrialLogPage::fiveMillionStepRunsCostKilobytes()
{
    Automatic("-13,6057");
    L().ClickClear();
    W().SetSteps(1000000);
    for (const QString e : {"-15", "-14", "-13", "-12", "-11"}) {
        W().TypeEnergy(e);
        Manual();
    }
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    QCOMPARE(W().Model().Earlier().Runs(), std::size_t{5});
    const std::size_t kept = W().Model().Earlier().StoredBytes();
    const std::size_t full = std::size_t{5} * 2 * 1000001 * sizeof(long double);
    qInfo("five 1e6-step runs: %zu bytes kept (%.1f KiB), %zu bytes of samples (%.1f MiB)", kept, kept / 1024.0,
          full, full / 1048576.0);
    QVERIFY(kept < 400 * std::size_t{1024});
    QVERIFY(kept * 400 < full);
}

// At 1024 x 768 every column shows its heading and its values without a
// horizontal scroll bar, and the last one fills the width, for any number
// of rows (with a vertical scroll bar too); wider, the same.
void TestTrialLogPage::columnsFitTheWidth_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("runs");
    QTest::addColumn<bool>("extreme"); // a manual run with the widest texts
    for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
        const QByteArray w = QByteArray::number(size.width());
        QTest::addRow("%s_no_rows", w.constData()) << size << 0 << false;
        QTest::addRow("%s_one_row", w.constData()) << size << 1 << false;
        QTest::addRow("%s_long_cells", w.constData()) << size << 4 << false;
        QTest::addRow("%s_more_rows_than_shown", w.constData()) << size << 30 << false;
        QTest::addRow("%s_extreme_texts", w.constData()) << size << 4 << true;
    }
}

void TestTrialLogPage::columnsFitTheWidth()
{
    QFETCH(QSize, window);
    QFETCH(int, runs);
    QFETCH(bool, extreme);
    // 3s's three maxima, 5s's five, then plain ones.
    const QStringList energies{"-1,5117", "-0,5", "-13,6057", "-14"};
    for (int i = 0; i < runs; ++i) {
        W().TypeEnergy(i < energies.size() ? energies[i] : QString::number(-20 + i * 0.5).replace('.', ','));
        W().PressAutomatic();
    }
    if (runs >= 4) {
        W().ChooseElement(1);
        W().TypeEnergy(extreme ? "-0,000001" : "-54,4228");
        W().TypeRange(extreme ? "123456,789" : "500");
        W().SetSteps(2000);
        W().PressManual();
    }
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    F().resize(window);
    W().OpenLog();
    QApplication::processEvents();
    QTableView *t = Page().Table();
    QHeaderView *header = t->horizontalHeader();
    QCOMPARE(t->verticalScrollBar()->isVisible(), runs >= 30);
    QVERIFY(!t->horizontalScrollBar()->isVisible());
    QCOMPARE(t->horizontalScrollBar()->maximum(), 0);
    const int last = L().ColumnCount() - 1;
    int sum = 0;
    for (int c = 0; c <= last; ++c)
        sum += header->sectionSize(c);
    QCOMPARE(sum, t->viewport()->width());
    const QFontMetrics fm(t->font());
    for (int c = 0; c <= last; ++c) {
        QVERIFY2(header->sectionSizeHint(c) <= header->sectionSize(c), qPrintable(QString::number(c)));
        for (int r = 0; r < L().RowCount(); ++r) {
            const QString text = L().Cell(r, c);
            // The last column takes what the others leave: five maxima, or
            // three beside extreme texts, may end in "…"; the tip has them.
            if (c == last && (extreme || text.count(';') > 2))
                QCOMPARE(L().CellTip(r, c), text);
            else
                QVERIFY2(fm.horizontalAdvance(text) + 6 <= header->sectionSize(c), qPrintable(text));
        }
    }
}

QTEST_MAIN(TestTrialLogPage)
#include "tst_trial_log_page.moc"
