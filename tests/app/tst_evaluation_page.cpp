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
#include <evaluation/FrozenColumnsTable.h>
#include <evaluation/ElementComparison.h>
#include <export/PictureExport.h>
#include <export/SaveFileName.h>
#include <start/ProgramStart.h>
#include <start/SchoolSettings.h>
#include <texts/Texts.h>
#include <protocol/TrialLogPage.h>
#include <export/UMyPopupmenu.h>
#include <projector/Zoom.h>

#include <vcl/ExtDlgs.h>

#include <QCheckBox>
#include <QCryptographicHash>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <utility>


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

// The part of r (in w) that shows on top, as top's rectangle: what every
// widget between cuts off.
QRect ShownOn(QWidget *top, QWidget *w, QRect r)
{
    for (; w && w != top; w = w->parentWidget())
        r = r.intersected(w->rect()).translated(w->pos());
    return r.intersected(top->rect());
}
QRect ShownOn(QWidget *top, QWidget *w) { return ShownOn(top, w, w->rect()); }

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
    void schoolFolders_data();
    void schoolFolders();
    void studyOffTheWindowThread();
    void cancelLeavesNoRows();
    void exactSolutionOnThePlots();
    void ladderSavesAsVector();
    void studyCsv_data();
    void studyCsv();
    void pins_data();
    void pins();
    void bracketTableFits_data();
    void bracketTableFits();
    void fourRowsAtEverySize_data();
    void fourRowsAtEverySize();
    void studyBelongsToItsBracket();
    void studyKeysAndTabStops();
    void studyLocked_data();
    void studyLocked();
    void ionsSideBySide();
    void ladderLabelsClear_data();
    void ladderLabelsClear();
    void drawnTexts_data();
    void drawnTexts();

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
    // Hydrogen's path, then He+ and Li2+ bracketed around 1s and 2s.
    void ThreeElements()
    {
        StudentPath();
        ChooseElement(1);
        for (const char *e : {"-55", "-54", "-14", "-13"})
            Try(e);
        ChooseElement(2);
        for (const char *e : {"-123", "-122", "-31", "-30"})
            Try(e);
    }
    void ChooseElement(int index)
    {
        w.form->ComboBox1->SetItemIndex(index);
        w.form->ComboBox1Select(w.form->ComboBox1);
    }
    void SelectState(const QString &element, const QString &state)
    {
        QTableView *t = Page().BracketTable();
        const QStringList elements = Column(t, "Element"), states = Column(t, "Zustand");
        for (int r = 0; r < elements.size(); ++r)
            if (elements[r] == element && states[r] == state) {
                t->selectRow(r);
                return;
            }
        QFAIL("no such bracket");
    }
    void RunStudy()
    {
        QTest::mouseClick(Page().StudyButton(), Qt::LeftButton);
        QVERIFY(Page().WaitForStudy(30000));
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

// Which folders count, with XDG_CONFIG_DIRS set and unset, and that a lock
// in any of them holds: the system's folder (here a stand-in for /etc/xdg)
// always counts, and no other file can switch back on what one switches off.
void TestEvaluationPage::schoolFolders_data()
{
    QTest::addColumn<QString>("env"); // A, B: folders of their own; "-": unset
    QTest::addColumn<QStringList>("files"); // folder=contents
    QTest::addColumn<QStringList>("dirs");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<bool>("study");
    const QString off = "ExakteWerte=aus", on = "ExakteWerte=an";
    QTest::newRow("unset, nothing") << "-" << QStringList{} << QStringList{"S"} << true << true;
    QTest::newRow("unset, system locks") << "-" << QStringList{"S=" + off} << QStringList{"S"} << false << true;
    QTest::newRow("elsewhere, system locks") << "A" << QStringList{"S=" + off} << QStringList{"A", "S"} << false << true;
    QTest::newRow("elsewhere says on, system locks")
        << "A" << QStringList{"A=" + on, "S=" + off} << QStringList{"A", "S"} << false << true;
    QTest::newRow("system named, not twice") << "S:A" << QStringList{"A=" + off} << QStringList{"S", "A"} << false << true;
    QTest::newRow("relative skipped") << "rel:B" << QStringList{"B=Konvergenz=aus"} << QStringList{"B", "S"} << true
                                      << false;
    QTest::newRow("one locks each") << "A:B" << QStringList{"A=" + off, "B=Konvergenz=aus"} << QStringList{"A", "B", "S"}
                                    << false << false;
    QTest::newRow("empty") << "" << QStringList{"S=" + on} << QStringList{"S"} << true << true;
}

void TestEvaluationPage::schoolFolders()
{
    QFETCH(QString, env);
    QFETCH(QStringList, files);
    QFETCH(QStringList, dirs);
    QFETCH(bool, exact);
    QFETCH(bool, study);
    QTemporaryDir root;
    const auto folder = [&](const QString &name) { return name == "rel" ? name : root.filePath(name); };
    for (const QString &f : files) {
        const QString dir = folder(f.section('=', 0, 0));
        QDir().mkpath(dir + "/de.wasserstoff_lehre.wasserstoff");
        QFile file(dir + "/de.wasserstoff_lehre.wasserstoff/schule.conf");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Auswertung]\n" + f.section('=', 1).toUtf8() + "\n");
    }
    if (env == "-") {
        qunsetenv("XDG_CONFIG_DIRS");
    } else {
        QStringList parts;
        for (const QString &p : env.split(':', Qt::SkipEmptyParts))
            parts << folder(p);
        qputenv("XDG_CONFIG_DIRS", parts.join(':').toLocal8Bit());
    }
    QStringList want;
    for (const QString &d : dirs)
        want << folder(d);
    const QStringList got = SchoolSettingsDirs(folder("S"));
    QCOMPARE(got, want);
    const TSchoolSettings s = ReadSchoolSettings(got);
    QCOMPARE(s.exactValues, exact);
    QCOMPARE(s.convergenceStudy, study);
    // Unset, the system's folder is /etc/xdg.
    qunsetenv("XDG_CONFIG_DIRS");
    QCOMPARE(SchoolSettingsDirs(), QStringList{"/etc/xdg"});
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

// With the exact columns, at 1600 x 1000 every column shows without a
// horizontal scroll bar; at 1024 x 768 the rest scrolls under "Element" and
// "Zustand", which stay, also when the arrows move to a cell beside them.
void TestEvaluationPage::bracketTableFits_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("allShown");
    QTest::newRow("1600x1000") << QSize(1600, 1000) << true;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << true;
    QTest::newRow("1024x768") << QSize(1024, 768) << false;
}

void TestEvaluationPage::bracketTableFits()
{
    QFETCH(QSize, window);
    QFETCH(bool, allShown);
    w.SetUp();
    ThreeElements();
    w.form->resize(window);
    ShowPage();
    QTest::mouseClick(Page().ExactValuesBox(), Qt::LeftButton);
    QApplication::processEvents();
    auto *t = qobject_cast<TFrozenColumnsTable *>(Page().BracketTable());
    QVERIFY(t);
    QCOMPARE(t->model()->columnCount(), 10);
    QCOMPARE(t->model()->rowCount(), 7);
    const int viewport = t->viewport()->width();
    const int last = t->model()->columnCount() - 1;
    if (allShown) {
        QVERIFY(!t->horizontalScrollBar()->isVisible());
        QVERIFY(!t->Cover()->isVisible());
        QVERIFY2(t->columnViewportPosition(last) + t->columnWidth(last) <= viewport,
                 qPrintable(QString::number(t->columnViewportPosition(last) + t->columnWidth(last))));
        return;
    }
    QVERIFY(t->horizontalScrollBar()->isVisible());
    QVERIFY(t->Cover()->isVisible());
    const int frozen = t->columnWidth(0) + t->columnWidth(1);
    QCOMPARE(t->Cover()->width(), frozen);
    QCOMPARE(t->Cover()->columnWidth(1), t->columnWidth(1));
    QVERIFY(t->Cover()->isColumnHidden(2));
    QVERIFY(!t->Cover()->isColumnHidden(1));
    // Scrolled to the end and back by the keys: a cell is never under the cover.
    t->setFocus();
    t->setCurrentIndex(t->model()->index(0, last));
    QApplication::processEvents();
    QVERIFY(t->horizontalScrollBar()->value() > 0);
    QVERIFY(t->visualRect(t->currentIndex()).right() <= viewport);
    for (int c = last; c > 2; --c)
        QTest::keyClick(t, Qt::Key_Left);
    QCOMPARE(t->currentIndex().column(), 2);
    QVERIFY(t->visualRect(t->currentIndex()).left() >= frozen);
    // The rows beside each other: the cover shows the table's rows.
    QCOMPARE(t->Cover()->model(), t->model());
    QCOMPARE(t->Cover()->selectionModel(), t->selectionModel());
    QCOMPARE(t->Cover()->focusPolicy(), Qt::NoFocus);
}

// Windows as large as the screens at the factors the zoom rule gives
// (logical pixels: a factor only makes them fewer), and the least window.
void TestEvaluationPage::fourRowsAtEverySize_data()
{
    QTest::addColumn<QSize>("window");
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 720), QSize(1600, 1000), QSize(1920, 1080)})
        for (double last = 0; const double zoom : {1.0, 1.5, 3.0}) {
            const double factor = FittingZoom(zoom, screen, screen);
            if (factor == std::exchange(last, factor))
                continue; // lowered to the one before
            const QSize window(qRound(screen.width() / factor), qRound(screen.height() / factor));
            QTest::addRow("%dx%d at %g", screen.width(), screen.height(), factor) << window;
        }
    QTest::newRow("least window") << kLeastWindow;
}

// With a finished study and its picture, both tables show their header and
// four whole rows, also when the keys bring the focus to them; the
// pictures keep a useful size, and nothing lies on another.
void TestEvaluationPage::fourRowsAtEverySize()
{
    QFETCH(QSize, window);
    w.SetUp();
    w.form->setWindowState(Qt::WindowNoState);
    w.form->resize(window);
    ThreeElements();
    ShowPage();
    QCOMPARE(w.form->size(), window);
    QTest::mouseClick(Page().ExactValuesBox(), Qt::LeftButton);
    Select1s();
    RunStudy();
    QApplication::processEvents();
    QWidget *page = &Page();
    // Both at once: the column of the tables has no need to scroll.
    QCOMPARE(page->findChild<QScrollArea *>(QStringLiteral("EvaluationTables"))->verticalScrollBar()->maximum(), 0);
    const auto fourRows = [&](QTableView *t, QWidget *before) {
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(t));
        QVERIFY(t->model()->rowCount() > 4);
        QCOMPARE(t->rowViewportPosition(0), 0);
        const int fourth = t->rowViewportPosition(3) + t->rowHeight(3);
        QVERIFY2(fourth <= t->viewport()->height(), qPrintable(QStringLiteral("%1: the fourth row ends at %2 of %3")
                                                                   .arg(t->objectName())
                                                                   .arg(fourth)
                                                                   .arg(t->viewport()->height())));
        // The header and the four rows, as the page shows them.
        const QRect rows(0, 0, t->width(), t->viewport()->y() + fourth);
        QVERIFY2(ShownOn(page, t, rows).size() == rows.size(), qPrintable(t->objectName()));
    };
    fourRows(Page().BracketTable(), Page().Comparison());
    fourRows(Page().StudyTable(), Page().StudySaveButton());

    const std::vector<QWidget *> pictures{Page().Ladder(), Page().Comparison(), Page().StudyPicture()};
    for (QWidget *p : pictures) {
        QVERIFY(p->isVisible());
        QCOMPARE(ShownOn(page, p), QRect(p->mapTo(page, QPoint(0, 0)), p->size()));
        QVERIFY2(p->width() >= 200 && p->height() >= 200,
                 qPrintable(QStringLiteral("%1: %2x%3").arg(p->accessibleName()).arg(p->width()).arg(p->height())));
    }
    std::vector<QWidget *> all = pictures;
    all.insert(all.end(), {Page().BracketTable(), Page().StudyTable(), Page().StudyButton(), Page().StudySaveButton(),
                           Page().StudyStatus(), Page().ExactValuesBox()});
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            QVERIFY2(!ShownOn(page, all[i]).intersects(ShownOn(page, all[j])),
                     qPrintable(all[i]->accessibleName() + QStringLiteral(" / ") + all[j]->accessibleName()));
}

// Heading, rows, status, picture and file name belong to the bracket
// chosen; each bracket keeps its study until the log is cleared; a cancel
// leaves the finished one; nothing moves while studies start and end.
void TestEvaluationPage::studyBelongsToItsBracket()
{
    w.SetUp();
    StudentPath();
    Try("-0,5"); // -1,4 to -0,5: 4s and 5s
    ShowPage();
    QTest::mouseClick(Page().ExactValuesBox(), Qt::LeftButton);
    Select1s();
    QApplication::processEvents();
    QCOMPARE(Page().StudyHeading()->text(), QStringLiteral("Konvergenz für H, 1s: -13,6057 bis -13 eV"));
    QCOMPARE(Page().StudyStatus()->text(), QStringLiteral("Dieses Intervall ist noch nicht untersucht."));
    QVERIFY(Page().StudyPicture()->accessibleDescription().contains("Noch keine Konvergenzuntersuchung"));
    const QRect tablePlace = Page().StudyTable()->geometry(), picturePlace = Page().StudyPicture()->geometry();
    const QRect headingPlace = Page().StudyHeading()->geometry();
    const auto widths = [&] {
        QList<int> out;
        for (int c = 0; c < Page().StudyTable()->model()->columnCount(); ++c)
            out << Page().StudyTable()->columnWidth(c);
        return out;
    };
    const QList<int> emptyWidths = widths();
    const auto still = [&] {
        QApplication::processEvents();
        QCOMPARE(Page().StudyTable()->geometry(), tablePlace);
        QCOMPARE(Page().StudyPicture()->geometry(), picturePlace);
        QCOMPARE(Page().StudyHeading()->geometry(), headingPlace);
        QCOMPARE(widths(), emptyWidths);
    };

    QTest::mouseClick(Page().StudyButton(), Qt::LeftButton);
    still();
    QVERIFY(Page().WaitForStudy(30000));
    still();
    QCOMPARE(Page().StudyTable()->model()->rowCount(), 8);
    QCOMPARE(Page().StudyPicture()->Name(), QStringLiteral("Konvergenz_H_1s"));
    QVERIFY(Page().StudyPicture()->accessibleDescription().startsWith("Konvergenz für H, 1s: "));
    QVERIFY(Page().StudyPicture()->accessibleDescription().contains("xmax = 390 pm: N = 1000"));
    // Worksheet-ready: title, legend and powers of ten as text.
    QTemporaryDir dir;
    WriteSvg(Page().StudyPicture(), dir.filePath("k.svg"));
    const QString svg = QString::fromUtf8(Contents(dir.filePath("k.svg")));
    QVERIFY(!svg.contains("<image"));
    // The texts without their tags (a fallback font's glyphs are runs of
    // their own).
    const QString text = QString(svg).remove(QRegularExpression("<[^>]*>")).remove(QRegularExpression("\\s*\n\\s*"));
    QVERIFY(text.contains("Konvergenz für H, 1s"));
    QVERIFY(text.contains("xmax = 780 pm"));
    QVERIFY2(text.contains("10³10⁴10⁵10⁶"), qPrintable(text));
    QVERIFY(text.contains("10⁻⁴"));
    QVERIFY(!text.contains("1E"));

    // Another bracket: its own heading, no rows of the other.
    SelectState("H", "2s");
    still();
    QCOMPARE(Page().StudyHeading()->text(), QStringLiteral("Konvergenz für H, 2s: -3,5 bis -3,3 eV"));
    QCOMPARE(Page().StudyTable()->model()->rowCount(), 0);
    QCOMPARE(Page().StudyStatus()->text(), QStringLiteral("Dieses Intervall ist noch nicht untersucht."));
    QVERIFY(!Page().StudySaveButton()->isEnabled());
    QCOMPARE(Page().StudyPicture()->Name(), QStringLiteral("Konvergenz"));
    QTest::mouseClick(Page().StudyButton(), Qt::LeftButton);
    QTest::mouseClick(Page().CancelButton(), Qt::LeftButton);
    QVERIFY(Page().WaitForStudy(30000));
    still();
    QCOMPARE(Page().StudyTable()->model()->rowCount(), 0);
    QCOMPARE(Page().StudyStatus()->text(), QStringLiteral("Abgebrochen."));

    // Back: 1s kept its study; a cancelled new one leaves it.
    Select1s();
    QCOMPARE(Page().StudyTable()->model()->rowCount(), 8);
    QCOMPARE(Page().StudyHeading()->text(), QStringLiteral("Konvergenz für H, 1s: -13,6057 bis -13 eV"));
    const QStringList energies = Column(Page().StudyTable(), "E(N) in eV");
    QTest::mouseClick(Page().StudyButton(), Qt::LeftButton);
    QCOMPARE(Column(Page().StudyTable(), "E(N) in eV"), energies);
    QTest::mouseClick(Page().CancelButton(), Qt::LeftButton);
    QVERIFY(Page().WaitForStudy(30000));
    still();
    QCOMPARE(Column(Page().StudyTable(), "E(N) in eV"), energies);
    QVERIFY(Page().StudySaveButton()->isEnabled());

    // Several levels: the page says why there is no study.
    SelectState("H", "4s bis 5s");
    QVERIFY(!Page().StudyButton()->isEnabled());
    QCOMPARE(Page().StudyHeading()->text(), QStringLiteral("Konvergenz für H, 4s bis 5s: -1,4 bis -0,5 eV"));
    QVERIFY(Page().StudyStatus()->text().startsWith("Erst auf einen Eigenwert eingrenzen"));
    QCOMPARE(Page().StudyButton()->accessibleDescription(), Page().StudyStatus()->text());

    // A cleared log takes every study along.
    w.model->ClearLog();
    Try("-13,6057");
    Try("-13");
    QApplication::processEvents();
    Select1s();
    QCOMPARE(Page().StudyTable()->model()->rowCount(), 0);
}

// Enter on "Konvergenz untersuchen" leaves the focus on "Abbrechen", and at
// the end it comes back; an empty study table is no Tab stop.
void TestEvaluationPage::studyKeysAndTabStops()
{
    w.SetUp();
    StudentPath();
    ShowPage();
    Select1s();
    QCOMPARE(Page().StudyTable()->focusPolicy(), Qt::NoFocus);
    Page().StudyButton()->setFocus();
    QTest::keyClick(Page().StudyButton(), Qt::Key_Return);
    QVERIFY(Page().StudyRunning());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Page().CancelButton()));
    QVERIFY(Page().WaitForStudy(30000));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Page().StudyButton()));
    QCOMPARE(Page().StudyTable()->focusPolicy(), Qt::StrongFocus);
    // Enter on "Abbrechen" cancels, and the focus is on the start again.
    QTest::keyClick(Page().StudyButton(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Page().CancelButton()));
    QTest::keyClick(Page().CancelButton(), Qt::Key_Return);
    QVERIFY(Page().WaitForStudy(30000));
    QCOMPARE(Page().StudyStatus()->text(), QStringLiteral("Abgebrochen."));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Page().StudyButton()));
    // Another bracket without a study: its empty table is skipped again.
    Try("-3,5");
    Try("-3,3");
    ShowPage();
    SelectState("H", "2s");
    QCOMPARE(Page().StudyTable()->focusPolicy(), Qt::NoFocus);
}

// The school's keys on their own and together: what the page offers and
// what the tab's tip names.
void TestEvaluationPage::studyLocked_data()
{
    QTest::addColumn<QByteArray>("school");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<bool>("study");
    QTest::addColumn<QString>("tip");
    QTest::newRow("none") << QByteArray("\n") << true << true << "Energieleiter, exakte Werte, Konvergenz";
    QTest::newRow("study off") << QByteArray("[Auswertung]\nKonvergenz=aus\n") << true << false
                               << "Energieleiter, exakte Werte";
    QTest::newRow("exact off") << QByteArray("[Auswertung]\nExakteWerte=aus\n") << false << true
                               << "Energieleiter, Konvergenz";
    QTest::newRow("both off") << QByteArray("[auswertung]\nexaktewerte=nein\nkonvergenz=0\n") << false << false
                              << "Energieleiter";
}

void TestEvaluationPage::studyLocked()
{
    QFETCH(QByteArray, school);
    QFETCH(bool, exact);
    QFETCH(bool, study);
    QFETCH(QString, tip);
    const SchoolFile file(school);
    w.SetUp();
    Try("-13,6057");
    Try("-13");
    ShowPage();
    QCOMPARE(w.form->PageControl1->TabBar()->tabToolTip(3), tip);
    QCOMPARE(Page().ExactValuesBox() != nullptr, exact);
    QCOMPARE(Page().StudyButton()->isVisible(), study);
    QCOMPARE(Page().StudyTable()->isVisible(), study);
    const std::vector<QWidget *> order = Page().TabOrder();
    QCOMPARE(std::find(order.begin(), order.end(), Page().StudyButton()) != order.end(), study);
    const model::Bracket b = model::FindBrackets(w.model->Log().Entries()).at(0);
    const model::TStudyStart started = w.model->Evaluation().StartStudy(b);
    QCOMPARE(started == model::TStudyStart::Started, study);
    QVERIFY(Page().WaitForStudy(30000));
}

// Each element tried is a column on E / Z²: the 1s brackets of H, He+ and
// Li2+ all hold -Ry, the 2s ones -Ry/4. A picture like the others.
void TestEvaluationPage::ionsSideBySide()
{
    w.SetUp();
    ThreeElements();
    ShowPage();
    QTest::mouseClick(Page().ExactValuesBox(), Qt::LeftButton);
    TDrawnPicture *picture = Page().Comparison();
    const QString description = picture->accessibleDescription();
    QVERIFY2(description.contains("H: 1s zwischen -13,6057 und -13 eV; 2s zwischen -3,5 und -3,3 eV"), qPrintable(description));
    QVERIFY(description.contains("He +: 1s zwischen -13,75 und -13,5 eV; 2s zwischen -3,5 und -3,25 eV."));
    QVERIFY(description.contains("Li 2+: 1s zwischen -13,6667 und -13,5556 eV; 2s zwischen -3,44444 und -3,33333 eV."));
    QVERIFY(description.contains("Exakt, -Ry / n²: n = 1: -13,6057 eV; n = 2: -3,40142 eV"));

    std::vector<vcl::TCanvasCall> calls;
    picture->Canvas().SetRecorder(&calls);
    picture->Redraw();
    picture->Canvas().SetRecorder(nullptr);
    std::vector<QRect> bands;
    std::vector<int> exactRows;
    for (const vcl::TCanvasCall &c : calls) {
        if (c.kind == vcl::TCanvasCall::Kind::Rectangle && c.brush.Color == kBandColor && c.y1 > 60)
            bands.push_back(QRect(QPoint(c.x1, c.y1), QPoint(c.x2, c.y2)));
        if (c.kind == vcl::TCanvasCall::Kind::LineTo && c.pen.Color == kExactColor && c.y1 == c.y2 && c.x1 > 60 &&
            (exactRows.empty() || exactRows.back() != c.y1))
            exactRows.push_back(c.y1);
    }
    QCOMPARE(bands.size(), std::size_t{7}); // H 1s, 2s, 3s; He+ and Li2+ 1s, 2s
    const auto holding = [&](int y) {
        return std::count_if(bands.begin(), bands.end(), [y](const QRect &r) { return r.top() <= y && y <= r.bottom(); });
    };
    QVERIFY(exactRows.size() >= 2);
    QCOMPARE(holding(exactRows[0]), 3);
    QCOMPARE(holding(exactRows[1]), 3);

    // Menu, keys and vector export as on the other pictures.
    QTest::mousePress(picture, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    QVERIFY(w.form->Menu()->isVisible());
    QCOMPARE(w.form->Menu()->Target(), static_cast<vcl::TImage *>(picture));
    w.form->Menu()->hide();
    w.form->Menu()->SetTarget(nullptr);
    picture->setFocus();
    QCOMPARE(Page().CurrentPicture(), static_cast<vcl::TImage *>(picture));
    QTemporaryDir dir;
    WriteSvg(picture, dir.filePath("v.svg"));
    const QByteArray svg = Contents(dir.filePath("v.svg"));
    QVERIFY(!svg.contains("<image"));
    QVERIFY(svg.contains("Vergleich der Elemente"));
    QVERIFY(svg.contains("Li 2+"));
}

// The ladder's names at any size: none overlaps another or any line, each
// sits at the end of its own leader, and stays near the row it names.
void TestEvaluationPage::ladderLabelsClear_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("several"); // 4s bis 5s among the levels
    for (const QSize size : {QSize(300, 300), QSize(420, 520), QSize(620, 700), QSize(900, 1100)}) {
        const QByteArray name = QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
        QTest::addRow("%s", name.constData()) << size << false;
        QTest::addRow("%s_4s_5s", name.constData()) << size << true;
    }
}

void TestEvaluationPage::ladderLabelsClear()
{
    QFETCH(QSize, size);
    QFETCH(bool, several);
    w.SetUp(false);
    StudentPath();
    if (several)
        Try("-0,5");
    const std::vector<model::TrialEntry> &entries = w.model->Log().Entries();
    const TLadder ladder = MakeLadder(entries, model::FindBrackets(entries), 1, "H", true);
    TDrawnPicture picture;
    picture.resize(size);
    picture.OnPaint = [&](vcl::TCustomCanvas &c, QSize s) { PaintLadder(c, s, ladder); };
    std::vector<vcl::TCanvasCall> calls;
    picture.Canvas().SetRecorder(&calls);
    picture.Redraw();
    picture.Canvas().SetRecorder(nullptr);

    // The names: the levels' and the bands'.
    QStringList names;
    for (const TLadder::Band &b : ladder.bands)
        names << b.states;
    for (const TLadder::Level &lv : ladder.levels)
        names << lv.label;
    std::vector<QRect> labels;
    std::vector<std::pair<QPoint, QPoint>> lines;
    vcl::TCustomCanvas &measure = picture.Canvas();
    for (const vcl::TCanvasCall &c : calls) {
        if (c.kind == vcl::TCanvasCall::Kind::LineTo)
            lines.emplace_back(QPoint(c.x1, c.y1), QPoint(c.x2, c.y2));
        if (c.kind == vcl::TCanvasCall::Kind::TextOut && names.contains(c.text)) {
            measure.Font() = c.font;
            labels.push_back(QRect(QPoint(c.x1, c.y1), measure.TextExtent(c.text)));
        }
    }
    QVERIFY(labels.size() >= 6);
    const int textHeight = labels.front().height();
    std::vector<int> starts;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            QVERIFY2(!labels[i].intersects(labels[j]), qPrintable(QString("%1 and %2").arg(i).arg(j)));
        // A gap from every line, its own leader included.
        const QRect clear = labels[i].adjusted(-2, 0, 2, 0);
        for (const auto &[a, b] : lines) {
            const QRect box = QRect(a, b).normalized();
            const bool meets = a.y() == b.y() || a.x() == b.x() ? box.intersects(clear) || clear.contains(a) : [&] {
                // A leader: sampled along its length.
                for (int k = 0; k <= 50; ++k)
                    if (clear.contains(a + (b - a) * k / 50))
                        return true;
                return false;
            }();
            QVERIFY2(!meets, qPrintable(QString("label %1 meets a line").arg(i)));
        }
        // Its leader ends just before it, started from near its row.
        const auto leader = std::find_if(lines.begin(), lines.end(), [&](const auto &l) {
            return l.second.x() < labels[i].left() && labels[i].left() - l.second.x() <= textHeight &&
                   std::abs(l.second.y() - labels[i].center().y()) <= 1;
        });
        QVERIFY2(leader != lines.end(), qPrintable(QString::number(i)));
        starts.push_back(leader->first.y());
        // Near it, where the picture leaves the room; the crowd under 0 eV
        // of a small one is pushed down as a block.
        if (size.height() >= 700)
            QVERIFY(std::abs(leader->first.y() - labels[i].center().y()) <= 3 * textHeight);
    }
    // In the order of their rows: leaders never cross. The lowest, n = 1,
    // sits beside its row.
    for (std::size_t i = 1; i < labels.size(); ++i)
        QVERIFY((starts[i] >= starts[i - 1]) == (labels[i].top() >= labels[i - 1].top()) || starts[i] == starts[i - 1]);
    if (size.height() >= 500) // below, the names fill the axis's whole height
        QVERIFY(std::abs(starts.back() - labels.back().center().y()) <= textHeight);
}

// What the pictures write, and the names they and the study's CSV are
// offered under, follow the language; German as ever.
void TestEvaluationPage::drawnTexts_data()
{
    QTest::addColumn<TLanguage>("language");
    QTest::addColumn<QStringList>("drawn");
    QTest::addColumn<QStringList>("names"); // ladder, comparison, study picture
    QTest::addColumn<QStringList>("csvHeadings");
    QTest::newRow("German") << TLanguage::German
                            << QStringList{"Energieleiter: H", "Psi am Ende +", "Psi am Ende -", "eingegrenzt", "exakt",
                                           "E in eV", "1s", "4s bis 5s", "n = 1: -13,6057 eV", "Vergleich der Elemente",
                                           "eingegrenzt, E / Z²", "exakt: -Ry / n²", "E / Z² in eV",
                                           "Konvergenz für H, 1s", "|E(N) - E exakt| in eV über der Schrittzahl N",
                                           "Steigung -1", "N", "xmax = 390 pm"}
                            << QStringList{"Energieleiter", "Vergleich_der_Elemente", "Konvergenz_H_1s"}
                            << QStringList{"Element", "Zustand", "Schrittzahl", "xmax in pm", "E(N) in eV",
                                           "E(N) - E exakt in eV"};
    QTest::newRow("English") << TLanguage::English
                             << QStringList{"Energy ladder: H", "Psi at end +", "Psi at end -", "bracketed", "exact",
                                            "E in eV", "1s", "4s to 5s", "n = 1: -13,6057 eV", "Elements compared",
                                            "bracketed, E / Z²", "exact: -Ry / n²", "E / Z² in eV",
                                            "Convergence for H, 1s", "|E(N) - E exact| in eV over the number of steps N",
                                            "slope -1", "N", "xmax = 390 pm"}
                             << QStringList{"Energy_ladder", "Elements_compared", "Convergence_H_1s"}
                             << QStringList{"Element", "State", "Steps", "xmax in pm", "E(N) in eV",
                                            "E(N) - E exact in eV"};
}

void TestEvaluationPage::drawnTexts()
{
    QFETCH(TLanguage, language);
    QFETCH(QStringList, drawn);
    QFETCH(QStringList, names);
    QFETCH(QStringList, csvHeadings);
    const TProgramTexts texts(language);
    w.SetUp();
    StudentPath();
    Try("-0,5"); // a band of two states, named by a word between
    ShowPage();
    QTest::mouseClick(Page().ExactValuesBox(), Qt::LeftButton);
    const model::Bracket first = model::FindBrackets(w.model->Log().Entries()).at(0);
    TDrawnPicture convergence;
    convergence.resize(620, 330);
    const std::vector<TConvergenceSeries> series{
        {"xmax = 390 pm", vcl::clBlue, {{1000, 1e-2L}, {10000, 1e-3L}, {100000, 1e-4L}}}};
    convergence.OnPaint = [&](vcl::TCustomCanvas &c, QSize size) {
        PaintConvergence(c, size, series, texts::StudyPictureTitle(first));
    };
    QStringList written;
    for (TDrawnPicture *picture : {Page().Ladder(), Page().Comparison(), &convergence}) {
        std::vector<vcl::TCanvasCall> calls;
        picture->Canvas().SetRecorder(&calls);
        picture->Redraw();
        picture->Canvas().SetRecorder(nullptr);
        for (const vcl::TCanvasCall &c : calls)
            if (c.kind == vcl::TCanvasCall::Kind::TextOut)
                written << c.text;
    }
    for (const QString &text : drawn)
        QVERIFY2(written.contains(text), qPrintable(text + " not in: " + written.join(" | ")));
    if (language == TLanguage::English) {
        static const QRegularExpression german(
            "[äöüß]|Energie|Leiter|eingegrenzt|exakt|Vergleich|Konvergenz|Steigung|Schritt|Zustand|\\bbis\\b");
        for (const QString &text : written)
            QVERIFY2(!text.contains(german), qPrintable(text));
    }
    QCOMPARE((QStringList{Page().Ladder()->Name(), Page().Comparison()->Name(), texts::StudyFileName(first)}), names);
    QCOMPARE(texts::StudyCsvHeadings(true), csvHeadings);
}
