// The page "Auswertung" through the window: a student's tries on the
// ladder and in the table, what the exact values reveal and when (the
// school's setting, the boxes), the convergence study off the window's
// thread with its cancellation, and the exact curves on the plots.
#include "WindowFixture.h"
#include "FileHelpers.h"

#include <vcl/ExtDlgs.h>

#include <evaluation/ConvergencePlot.h>
#include <plots/DrawnPicture.h>
#include <evaluation/EnergyLadder.h>
#include <evaluation/EvaluationPage.h>
#include <export/PictureExport.h>
#include <export/SaveFileName.h>
#include <start/SchoolSettings.h>
#include <protocol/TrialLogPage.h>
#include <export/UMyPopupmenu.h>

#include <vcl/ExtDlgs.h>

#include <QCheckBox>
#include <QCryptographicHash>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>

#include <cstring>


namespace {

const char *const kStudentPath[] = {"-14", "-13,6057", "-13", "-3,5", "-3,3", "-1,6", "-1,4"};

QStringList Headings(QTableView *t)
{
    QStringList h;
    for (int c = 0; c < t->model()->columnCount(); ++c)
        h << t->model()->headerData(c, Qt::Horizontal).toString();
    return h;
}

QStringList Column(QTableView *t, const QString &heading)
{
    const int c = static_cast<int>(Headings(t).indexOf(heading));
    QStringList out;
    for (int r = 0; c >= 0 && r < t->model()->rowCount(); ++r)
        out << t->model()->index(r, c).data().toString();
    return out;
}

// A school settings file in its own config folder, named by XDG_CONFIG_DIRS
// while it lives.
struct SchoolFile {
    QTemporaryDir dir;
    QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
    bool hadValue = qEnvironmentVariableIsSet("XDG_CONFIG_DIRS");
    explicit SchoolFile(const QByteArray &contents)
    {
        QDir(dir.path()).mkpath(QStringLiteral("de.wasserstoff_lehre.wasserstoff"));
        QFile f(dir.path() + QStringLiteral("/de.wasserstoff_lehre.wasserstoff/schule.conf"));
        if (f.open(QIODevice::WriteOnly))
            f.write(contents);
        qputenv("XDG_CONFIG_DIRS", (dir.path() + QStringLiteral(":/nonexistent")).toLocal8Bit());
    }
    ~SchoolFile()
    {
        if (hadValue)
            qputenv("XDG_CONFIG_DIRS", saved);
        else
            qunsetenv("XDG_CONFIG_DIRS");
    }
};

// Rows without their padding, so only pixels count.
QByteArray BitmapDigest(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (int y = 0; y < rgb.height(); ++y)
        h.addData(QByteArrayView(reinterpret_cast<const char *>(rgb.constScanLine(y)), qsizetype{rgb.width()} * 4));
    return h.result().toHex().left(16);
}

// RGB32's unused byte aside.
bool SamePixels(const QImage &a, const QImage &b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestEvaluationPage : public QObject {
    Q_OBJECT
private slots:
    void init() { qputenv("XDG_CONFIG_DIRS", "/nonexistent"); }
    void cleanup()
    {
        if (w.form)
            w.TearDown();
    }
    void pageBetweenProtokollAndLizenz();
    void studentPath();
    void severalLevelsAndIons();
    void revealingRules_data();
    void revealingRules();
    void schoolFile_data();
    void schoolFile();
    void studyOffTheWindowThread();
    void cancelLeavesNoRows();
    void exactSolutionOnThePlots();
    void ladderSavesAsVector();
    void studyCsv_data();
    void studyCsv();
    void pins_data();
    void pins();

private:
    void Try(const char *energy)
    {
        w.window->TypeEnergy(QString::fromUtf8(energy));
        w.window->PressAutomatic();
    }
    void StudentPath()
    {
        for (const char *e : kStudentPath)
            Try(e);
    }
    TEvaluationPage &Page() { return *w.form->Evaluation(); }
    void ShowPage()
    {
        w.window->OpenEvaluation();
        QApplication::processEvents();
    }
    // The 1s row of the bracket table.
    void Select1s()
    {
        QTableView *t = Page().BracketTable();
        const int row = static_cast<int>(Column(t, QStringLiteral("Zustand")).indexOf(QStringLiteral("1s")));
        QVERIFY(row >= 0);
        t->selectRow(row);
    }

    WindowFixture w;
};

void TestEvaluationPage::pageBetweenProtokollAndLizenz()
{
    w.SetUp();
    QTabBar *tabs = w.form->PageControl1->TabBar();
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i)
        names << tabs->tabText(i);
    QCOMPARE(names, (QStringList{"Theorie", "Berechnung", "Protokoll", "Auswertung", "Lizenz"}));
    ShowPage();
    QCOMPARE(Page().font(), w.form->font());
    // Every control has a German name; the pictures say what they show.
    for (QWidget *c : Page().TabOrder())
        QVERIFY2(!c->accessibleName().isEmpty(), c->metaObject()->className());
    QVERIFY(Page().Ladder()->accessibleDescription().contains("Noch keine Energie"));
    // Off at start; the element is that of "Berechnung".
    QVERIFY(!Page().ExactValuesBox()->isChecked());
    QVERIFY(!Page().ExactSolutionBox()->isChecked());
    QCOMPARE(Page().ElementBox()->currentText(), QStringLiteral("H"));
}

void TestEvaluationPage::studentPath()
{
    w.SetUp();
    StudentPath();
    ShowPage();
    const QString description = Page().Ladder()->accessibleDescription();
    QVERIFY2(description.contains("1s zwischen -13,6057 und -13 eV"), qPrintable(description));
    QVERIFY(description.contains("2s zwischen -3,5 und -3,3 eV"));
    QVERIFY(description.contains("3s zwischen -1,6 und -1,4 eV"));
    QVERIFY(description.contains("-14 eV (Psi am Ende +)"));
    QVERIFY(description.contains("-13 eV (Psi am Ende -)"));
    QCOMPARE(Column(Page().BracketTable(), "Zustand"), (QStringList{"1s", "2s", "3s"}));
    // No exact value anywhere until asked for.
    QVERIFY(!description.contains("n = "));
    QVERIFY(!description.contains("13,6057 eV;"));
    QVERIFY(!Headings(Page().BracketTable()).contains("exakt in eV"));

    QTest::mouseClick(Page().ExactValuesBox(), Qt::LeftButton);
    const QString exact = Page().Ladder()->accessibleDescription();
    QVERIFY2(exact.contains("n = 1: -13,6057 eV; n = 2: -3,40142 eV; n = 3: -1,51174 eV"), qPrintable(exact));
    QVERIFY(exact.contains("n = 6: -0,377936 eV"));
    QCOMPARE(Column(Page().BracketTable(), "im Bereich"), (QStringList{"ja", "ja", "ja"}));
    QCOMPARE(Column(Page().BracketTable(), "exakt in eV"), (QStringList{"-13,6057", "-3,40142", "-1,51174"}));
    QCOMPARE(Column(Page().BracketTable(), "Mitte / Z² in eV"), (QStringList{"-13,3029", "-3,4", "-1,5"}));
}

// A bracket of three levels is one row that cannot be studied; an ion's
// bracket divided by Z^2 lies on hydrogen's.
void TestEvaluationPage::severalLevelsAndIons()
{
    w.SetUp();
    Try("-14");
    Try("-1,4");
    w.form->ComboBox1->SetItemIndex(1);
    w.form->ComboBox1Select(w.form->ComboBox1);
    Try("-55");
    Try("-54");
    ShowPage();
    QTableView *t = Page().BracketTable();
    QCOMPARE(Column(t, "Element"), (QStringList{"H", "He +"}));
    QCOMPARE(Column(t, "Zustand"), (QStringList{"1s bis 3s", "1s"}));
    t->selectRow(0);
    QVERIFY(!Page().StudyButton()->isEnabled());
    t->selectRow(1);
    QVERIFY(Page().StudyButton()->isEnabled());
    // The ladder is He+'s, the element of "Berechnung".
    QCOMPARE(Page().ElementBox()->currentText(), QStringLiteral("He +"));
    QVERIFY(Page().Ladder()->accessibleDescription().contains("Energieleiter für He +"));
    QVERIFY(Page().Ladder()->accessibleDescription().contains("1s zwischen -55 und -54 eV"));
    QTest::mouseClick(Page().ExactValuesBox(), Qt::LeftButton);
    QCOMPARE(Column(t, "exakt in eV"), (QStringList{"-13,6057; -3,40142; -1,51174", "-54,4228"}));
    QCOMPARE(Column(t, "im Bereich"), (QStringList{"ja; ja; ja", "ja"}));
    QCOMPARE(Column(t, "Mitte − exakt in eV"), (QStringList{"", "-0,0772"}));
    QCOMPARE(Column(t, "Mitte / Z² in eV"), (QStringList{"-7,7", "-13,625"}));
    // Another element on the page keeps its own ladder.
    Page().ElementBox()->setCurrentIndex(0);
    QMetaObject::invokeMethod(Page().ElementBox(), "activated", Q_ARG(int, 0));
    QVERIFY(Page().Ladder()->accessibleDescription().contains("1s bis 3s zwischen -14 und -1,4 eV"));
}

// What is shown, by the school's setting and the box: as a screen reader
// gets it (names, texts), not as pixels.
void TestEvaluationPage::revealingRules_data()
{
    QTest::addColumn<QByteArray>("school");
    QTest::addColumn<bool>("boxOn");
    QTest::addColumn<bool>("exactShown");
    QTest::newRow("no school file, box off") << QByteArray() << false << false;
    QTest::newRow("no school file, box on") << QByteArray() << true << true;
    QTest::newRow("school allows, box on") << QByteArray("[Auswertung]\nExakteWerte=an\n") << true << true;
    QTest::newRow("school forbids") << QByteArray("[Auswertung]\nExakteWerte=aus\n") << true << false;
}

void TestEvaluationPage::revealingRules()
{
    QFETCH(QByteArray, school);
    QFETCH(bool, boxOn);
    QFETCH(bool, exactShown);
    std::unique_ptr<SchoolFile> file;
    if (!school.isEmpty())
        file = std::make_unique<SchoolFile>(school);
    w.SetUp();
    Try("-13,6057");
    Try("-13");
    ShowPage();
    const bool allowed = Page().ExactValuesAllowed();
    QCOMPARE(Page().ExactValuesBox() != nullptr, allowed);
    QCOMPARE(Page().ExactSolutionBox() != nullptr, allowed);
    if (boxOn && allowed)
        QTest::mouseClick(Page().ExactValuesBox(), Qt::LeftButton);
    QCOMPARE(Page().Ladder()->accessibleDescription().contains("Exakte Niveaus: n = 1: -13,6057 eV"), exactShown);
    QCOMPARE(Headings(Page().BracketTable()).contains("Mitte − exakt in eV"), exactShown);

    Select1s();
    QTest::mouseClick(Page().StudyButton(), Qt::LeftButton);
    QVERIFY(Page().WaitForStudy(30000));
    QCOMPARE(Page().StudyTable()->model()->rowCount(), 8);
    QCOMPARE(Headings(Page().StudyTable()).contains("E(N) - E exakt in eV"), exactShown);
    QCOMPARE(Page().StudyPicture()->isVisible(), exactShown);
    QCOMPARE(Page().StudyCsvText().contains("E exakt"), exactShown);

    // Its file, like every CSV file of the program, starts with the mark.
    QTemporaryDir folder;
    const QString path = folder.filePath("studie.csv");
    vcl::SetSaveDialogResponder([&path](const vcl::TSaveDialogRequest &) { return std::optional<QString>(path); });
    QTest::mouseClick(Page().StudySaveButton(), Qt::LeftButton);
    vcl::SetSaveDialogResponder(nullptr);
    QCOMPARE(Contents(path), "\xEF\xBB\xBF" + Page().StudyCsvText().toUtf8());
}

void TestEvaluationPage::schoolFile_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("exactValues");
    QTest::newRow("aus") << QByteArray("[Auswertung]\nExakteWerte=aus\n") << false;
    QTest::newRow("false, other case") << QByteArray("[auswertung]\nexaktewerte=False\n") << false;
    QTest::newRow("nein") << QByteArray("[Auswertung]\nExakteWerte = nein\n") << false;
    QTest::newRow("an") << QByteArray("[Auswertung]\nExakteWerte=an\n") << true;
    QTest::newRow("other key only") << QByteArray("[Auswertung]\nEtwas=aus\n") << true;
    QTest::newRow("empty file") << QByteArray("\n") << true;
}

void TestEvaluationPage::schoolFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, exactValues);
    const SchoolFile file(contents);
    QCOMPARE(ReadSchoolSettings().exactValues, exactValues);
    // Only the system's folders count, the first that has the file.
    QCOMPARE(SchoolSettingsFile(), file.dir.path() + "/de.wasserstoff_lehre.wasserstoff/schule.conf");
    QVERIFY(ReadSchoolSettings({QStringLiteral("/nonexistent")}).exactValues);
}

// The window stays usable while the study runs; its rows are those of the
// same runs one after the other.
void TestEvaluationPage::studyOffTheWindowThread()
{
    w.SetUp();
    StudentPath();
    ShowPage();
    Select1s();
    QTest::mouseClick(Page().StudyButton(), Qt::LeftButton);
    QVERIFY(Page().StudyRunning());
    QVERIFY(Page().CancelButton()->isEnabled());
    QVERIFY(!Page().StudyButton()->isEnabled());
    // Meanwhile the window answers.
    QTest::mouseClick(Page().ExactValuesBox(), Qt::LeftButton);
    QVERIFY(Page().Ladder()->accessibleDescription().contains("n = 1"));
    QVERIFY(Page().WaitForStudy(30000));
    QCOMPARE(Page().StudyProgress()->value(), 1000);
    QVERIFY(Page().StudyStatus()->text().startsWith("Fertig nach"));

    const std::optional<solver::StudyInput> in =
        model::StudyInputFor(model::FindBrackets(w.form->Model().Log().Entries())[0], w.form->Model().Log().Entries());
    QVERIFY(in);
    QCOMPARE(in->xmax, 3 * 1.3L * 1e-10L);
    QCOMPARE(in->psi0, 0.56419L);
    const std::optional<std::vector<solver::StudyRow>> sequential = solver::RunStudy(*in, {}, {false});
    QVERIFY(sequential);
    QStringList want;
    for (const solver::StudyRow &r : *sequential)
        want << QString::fromStdString(rtl::FloatToStrGeneral(r.energy, 8, 2));
    QCOMPARE(Column(Page().StudyTable(), "E(N) in eV"), want);
    QCOMPARE(Column(Page().StudyTable(), "xmax in pm"),
             (QStringList{"390", "390", "390", "390", "780", "780", "780", "780"}));
    // The last two figures of the error at 780 pm fall tenfold per decade.
    const QStringList errors = Column(Page().StudyTable(), "E(N) - E exakt in eV");
    QCOMPARE(errors.size(), 8);
    QVERIFY(errors[7].startsWith("0,0002"));
    QVERIFY(errors[6].startsWith("0,002"));
    QVERIFY(Page().StudyPicture()->accessibleDescription().contains("780 pm: N = 1000"));
}

void TestEvaluationPage::cancelLeavesNoRows()
{
    w.SetUp();
    StudentPath();
    ShowPage();
    Select1s();
    QTest::mouseClick(Page().StudyButton(), Qt::LeftButton);
    QTest::mouseClick(Page().CancelButton(), Qt::LeftButton);
    QVERIFY(Page().WaitForStudy(30000));
    QCOMPARE(Page().StudyTable()->model()->rowCount(), 0);
    QCOMPARE(Page().StudyStatus()->text(), QStringLiteral("Abgebrochen."));
    QVERIFY(!Page().StudySaveButton()->isEnabled());
    QVERIFY(Page().StudyButton()->isEnabled());
}

// Off: the plots exactly as before; on: dashed dark green under the curve,
// on both plots (away from an eigenvalue, where the two curves part); off
// again: back to the same pixels.
void TestEvaluationPage::exactSolutionOnThePlots()
{
    w.SetUp();
    Try("-13");
    w.window->PressManual(); // the run that is drawn again below
    const QImage before = w.window->WPlot().Bitmap().copy();
    const QImage psiBefore = w.window->PsiPlot().Bitmap().copy();
    ShowPage();
    QTest::mouseClick(Page().ExactSolutionBox(), Qt::LeftButton);
    const auto greens = [](const QImage &image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == 0xFF006400;
        return n;
    };
    QVERIFY(greens(w.window->WPlot().Bitmap()) > 100);
    QVERIFY(greens(w.window->PsiPlot().Bitmap()) > 100);
    // Drawn before the red curve: it lies under it.
    const auto firstOf = [&](vcl::TColor color) {
        for (std::size_t i = 0; i < w.probabilityCalls.size(); ++i)
            if (w.probabilityCalls[i].kind == vcl::TCanvasCall::Kind::LineTo && w.probabilityCalls[i].pen.Color == color)
                return static_cast<int>(i);
        return -1;
    };
    w.probabilityCalls.clear();
    w.window->PressManual();
    QVERIFY(firstOf(0x006400) >= 0);
    QVERIFY(firstOf(0x006400) < firstOf(vcl::clRed));
    QTest::mouseClick(Page().ExactSolutionBox(), Qt::LeftButton);
    QVERIFY(SamePixels(w.window->WPlot().Bitmap(), before));
    QVERIFY(SamePixels(w.window->PsiPlot().Bitmap(), psiBefore));
    // Above 0 there is no level to show.
    QTest::mouseClick(Page().ExactSolutionBox(), Qt::LeftButton);
    w.window->TypeEnergy("2");
    w.window->PressManual();
    QCOMPARE(greens(w.window->WPlot().Bitmap()), 0);
}

void TestEvaluationPage::ladderSavesAsVector()
{
    w.SetUp();
    StudentPath();
    ShowPage();
    QTest::mouseClick(Page().ExactValuesBox(), Qt::LeftButton);
    QTemporaryDir dir;
    const QString svg = dir.filePath("Leiter.svg");
    // The menu and the keys act on it as on the plots.
    QTest::mousePress(Page().Ladder(), Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    QVERIFY(w.form->Menu()->isVisible());
    QCOMPARE(w.form->Menu()->Target(), static_cast<vcl::TImage *>(Page().Ladder()));
    w.form->Menu()->hide();
    w.form->Menu()->SetTarget(nullptr);
    Page().Ladder()->setFocus();
    QTest::keyClick(w.form.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(w.form->Menu()->Target(), static_cast<vcl::TImage *>(Page().Ladder()));
    WriteSvg(Page().Ladder(), svg);
    QFile f(svg);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Vector text and lines, not an embedded bitmap.
    QVERIFY(!text.contains("<image"));
    QVERIFY(text.contains("n = 2: -3,40142 eV"));
    QVERIFY(text.contains("3s"));
    QVERIFY(text.contains("#006400"));
}

QTEST_MAIN(TestEvaluationPage)
#include "tst_evaluation_page.moc"

// The study's rows as the table shows them, in a CSV file like the others:
// byte order mark, separator by the decimal separator.
void TestEvaluationPage::studyCsv_data()
{
    QTest::addColumn<char>("decimal");
    QTest::addColumn<QString>("separator");
    QTest::newRow("comma_locale") << ',' << ";";
    QTest::newRow("point_locale") << '.' << ",";
}

void TestEvaluationPage::studyCsv()
{
    QFETCH(char, decimal);
    QFETCH(QString, separator);
    QTemporaryDir dir;
    SetProgramFolder(dir.path());
    w.SetUp(true, decimal);
    w.dialogAnswer = QStringLiteral("konvergenz");
    Try(decimal == ',' ? "-13,6057" : "-13.6057");
    Try("-13");
    ShowPage();
    Select1s();
    QTest::mouseClick(Page().StudyButton(), Qt::LeftButton);
    QVERIFY(Page().WaitForStudy(30000));
    QTest::mouseClick(Page().StudySaveButton(), Qt::LeftButton);
    SetProgramFolder(QString());
    QDir::setCurrent(QDir::tempPath());
    QVERIFY2(w.Errors().isEmpty(), qPrintable(w.Errors().join('|')));
    QFile file(dir.filePath("Daten/konvergenz.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines[0], QStringList({"Element", "Zustand", "Schrittzahl", "xmax in pm", "E(N) in eV"}).join(separator));
    const QStringList energies = Column(Page().StudyTable(), "E(N) in eV");
    QCOMPARE(lines[1], QStringList({"H", "1s", "1000", "390", energies[0]}).join(separator));
    QCOMPARE(lines[8], QStringList({"H", "1s", "1000000", "780", energies[7]}).join(separator));
    QCOMPARE(energies[0], decimal == ',' ? QString("-13,504097") : QString("-13.504097"));
}

// Digests of the new pictures and numbers, so that a rework of canvas or
// solver that moves a pixel or a bit shows here: the ladder at a fixed size
// with and without the exact levels (names in one column on leaders), the
// log-log picture with its title, the study's energies, and both plots
// with the exact curve.
void TestEvaluationPage::pins_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("digest");
    QTest::newRow("ladder") << "ladder" << "d11f2a9a960dd6d9";
    QTest::newRow("ladder_exact") << "ladder_exact" << "97a8ab0e218cd8e0";
    QTest::newRow("convergence_picture") << "convergence_picture" << "5d9b9bead4ca2ba5";
    QTest::newRow("study_energies") << "study_energies" << "d064430c4f9d97b6";
    QTest::newRow("exact_on_W") << "exact_on_W" << "115f63e3c88b82cd";
    QTest::newRow("exact_on_Psi") << "exact_on_Psi" << "99088a43bff03e03";
}

void TestEvaluationPage::pins()
{
    QFETCH(QString, what);
    QFETCH(QString, digest);
    w.SetUp(false);
    StudentPath();
    const std::vector<model::TrialEntry> &entries = w.form->Model().Log().Entries();
    const std::vector<model::Bracket> brackets = model::FindBrackets(entries);
    const std::optional<solver::StudyInput> in = model::StudyInputFor(brackets[0], entries);
    QVERIFY(in);
    QByteArray got;
    TDrawnPicture picture;
    if (what.startsWith("ladder")) {
        const TLadder ladder = MakeLadder(entries, brackets, 1, "H", what == "ladder_exact");
        picture.resize(620, 700);
        picture.OnPaint = [&](vcl::TCustomCanvas &c, QSize size) { PaintLadder(c, size, ladder); };
        picture.Redraw();
        got = BitmapDigest(picture.Bitmap());
    } else if (what == "convergence_picture" || what == "study_energies") {
        const std::optional<std::vector<solver::StudyRow>> rows = solver::RunStudy(*in);
        QVERIFY(rows);
        if (what == "study_energies") {
            QCryptographicHash h(QCryptographicHash::Sha256);
            for (const solver::StudyRow &r : *rows) {
                char bytes[10];
                std::memcpy(bytes, &r.energy, 10);
                h.addData(QByteArrayView(bytes, 10));
            }
            got = h.result().toHex().left(16);
        } else {
            const auto series = ConvergenceSeries(*rows, solver::ExactLevel(1, 1));
            picture.resize(620, 330);
            picture.OnPaint = [&](vcl::TCustomCanvas &c, QSize size) {
                PaintConvergence(c, size, series, "Konvergenz für H, 1s");
            };
            picture.Redraw();
            got = BitmapDigest(picture.Bitmap());
        }
    } else {
        Page().ExactSolutionBox()->click(); // the box's own handler, as a click runs it
        QApplication::processEvents();
        Try("-13");
        got = BitmapDigest(what == "exact_on_W" ? w.window->WPlot().Bitmap() : w.window->PsiPlot().Bitmap());
    }
    QCOMPARE(QString::fromLatin1(got), digest);
}
