// The window for screen readers and the keyboard: names, the plots as text,
// the Tab chains, the picture menu and page switching from the keyboard,
// Return on buttons, the focus ring beside the pictures, the palette.
#include "WindowFixture.h"

#include <access/Accessibility.h>
#include <access/Announcer.h>
#include <access/FocusRing.h>
#include <access/PlotDescription.h>
#include <access/SpeakableText.h>
#include <model/Calculation.h>
#include <plots/DrawnPicture.h>
#include <evaluation/EvaluationPage.h>
#include <protocol/TrialLogPage.h>
#include <export/UMyPopupmenu.h>
#include <texts/Texts.h>

#include <vcl/Accessible.h>
#include <vcl/ExtDlgs.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QProgressBar>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QSignalSpy>
#include <QPointer>

#include <set>

namespace {

// Qt's own parts that may stay as Qt makes them: class names of widgets
// and why.
const std::set<QString> kQtInternal = {
    QStringLiteral("QComboBoxListView"),       // the element box's popup list; its items are named
    QStringLiteral("QComboBoxPrivateContainer"), // the frame of that popup
    QStringLiteral("QScrollBar"),              // scroll bars of scroll areas and the table
    QStringLiteral("QTableCornerButton"),      // the table's corner
};

using Field = TWindowDriver::Field;

// One line per widget for failure messages. The class and object name are there so that a widget
// with an empty accessible name can still be found.
QString Describe(QWidget *w)
{
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), w->accessibleName());
}

// Asks the accessible interface and not just the widget's accessibleName property, so a name that
// Qt derives from a label, a caption or an entry counts too. A widget without an interface gives
// an empty string, which reads as unnamed.
QString NameOf(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// What Tab visits from start on, until it comes back (at most limit).
QList<QWidget *> TabChain(QWidget *start, int limit = 40)
{
    QList<QWidget *> chain;
    // The first key goes to whatever holds the focus after this call, so start has to be visible
    // and enabled. With no focus widget at all the loop does not run and the chain is empty.
    start->setFocus(Qt::TabFocusReason);
    QWidget *w = QApplication::focusWidget();
    for (int i = 0; i < limit && w; ++i) {
        chain << w;
        QTest::keyClick(w, Qt::Key_Tab);
        w = QApplication::focusWidget();
        // Compared with the first widget visited and not with start, since start may hand its
        // focus on to another widget. If Tab does not lead back there, limit ends the loop and the
        // longer chain fails the caller's comparison instead of hanging.
        if (w == chain.front())
            break;
    }
    return chain;
}

// The property wins over the interface's name. The element box of the Auswertung shows the
// difference: its interface says "Element der Auswertung, H", but the expected chain has "Element
// der Auswertung". Widgets without a set name, such as plain buttons, fall back to NameOf.
QStringList Names(const QList<QWidget *> &widgets)
{
    QStringList out;
    // The element box's name is its item; its text field carries the label's.
    for (QWidget *w : widgets)
        out << (w->accessibleName().isEmpty() ? NameOf(w) : w->accessibleName());
    return out;
}

// Hashes the raw pixel memory. The same picture held in two pixel formats gives two digests, so
// images from different sources have to be converted to one format before they are compared.
QByteArray Digest(const QImage &image)
{
    return QCryptographicHash::hash(
               QByteArrayView(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()),
               QCryptographicHash::Sha256)
        .toHex();
}

} // namespace

// Qt Test calls init and cleanup around each test, and for a test with a _data slot around each of
// its rows, so every row starts with a new window. A _data slot fills the table that the test of
// the same name reads with QFETCH; the column names in both have to agree.
class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    // The defaults matter: the window is shown and active, without which setFocus would give no
    // focus widget, and the decimal separator is the comma that expected texts such as "-13,6057"
    // contain.
    void init() { fx.SetUp(); }
    void cleanup() { fx.TearDown(); }

    void everyFocusableWidgetIsNamed();
    void rolesTellTheTruth();
    void speakableTexts_data();
    void speakableTexts();
    void labelsAreTiedToTheirControls();
    void theoryPictureIsDescribed();

    void describePlot_data();
    void describePlot();
    void plotDescriptionsFollowTheRuns_data();
    void plotDescriptionsFollowTheRuns();
    void descriptionBeforeAnyRun();
    void runsAreAnnouncedOnce();
    void focusEventsComeFromTheFocusOnly();
    void activationIsLeftToTheBridge();
    void choiceBoxSaysItsEntry();
    void studyIsAnnounced();
    void tableEdgesAreSaid();

    void tabChainOfEachPage_data();
    void tabChainOfEachPage();
    void returnPressesTheFocusedButton_data();
    void returnPressesTheFocusedButton();
    void menuKeysOpenThePictureMenu_data();
    void menuKeysOpenThePictureMenu();
    void pictureKeysActOnTheFocusedPicture();
    void ctrlTabSwitchesPages();
    void radioKeysAndTabOrder();
    void pictureMenuTellsKeysAndState();
    void escapeClosesTheBoxes();
    void focusRingLiesBesideThePicture();
    void widgetsFollowThePalette();

private:
    // Two runs that bracket 1s: two rows in the Protokoll, one bracket.
    void TryBracketing1s()
    {
        // -14 lies below and -13 above the 1s energy of -13,6057 eV, so the eigenvalue is between
        // the two runs. They go through the window as typed input, so the Protokoll and the
        // Auswertung are filled the way a user fills them.
        for (const char *energy : {"-14", "-13"}) {
            fx.window->TypeEnergy(QString::fromUtf8(energy));
            fx.window->PressAutomatic();
        }
    }

    // One object for all tests, but its window is destroyed in cleanup. A pointer into the window
    // must not be kept from one test to the next.
    WindowFixture fx;
};

// Walks over every child widget, hidden ones included, and gathers all offenders before it fails,
// so that one run lists them all. The Protokoll is built beforehand so that its controls are among
// the children although its page has not been opened.
void TestAccessibility::everyFocusableWidgetIsNamed()
{
    TForm1 &f = *fx.form;
    TWindowDriver &drv = *fx.window;
    fx.ShowCalculator();
    f.TrialLog()->Build();
    QStringList unnamed;
    for (QWidget *w : f.findChildren<QWidget *>()) {
        // A widget with NoFocus is no stop for the keyboard and needs no name here. The class name
        // is compared exactly, so a subclass of an excepted Qt class is still checked.
        if (w->focusPolicy() == Qt::NoFocus || kQtInternal.count(QString::fromLatin1(w->metaObject()->className())))
            continue;
        // Direct children of Qt's own parts are passed over as well, such as the viewport inside
        // the popup's list. Anything nested deeper is checked again.
        if (w->parentWidget() && kQtInternal.count(QString::fromLatin1(w->parentWidget()->metaObject()->className())))
            continue;
        // Trimmed, so a name made of blanks counts as no name.
        if (NameOf(w).trimmed().isEmpty())
            unnamed << Describe(w);
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    // Named as the labels read.
    QCOMPARE(NameOf(drv.KeyTarget(Field::Energy)), QString("Energie in eV"));
    // The names have no colon although the labels do: labelsAreTiedToTheirControls expects
    // "Schrittzahl:" as the label of the control that is named "Schrittzahl" here.
    QCOMPARE(NameOf(drv.KeyTarget(Field::Range)), QString("xmax in pm"));
    QCOMPARE(NameOf(drv.KeyTarget(Field::Psi0)), QString("Psi"));
    // The prime is spelt out as a word, by the rule that the "Psi'" row of speakableTexts_data
    // fixes.
    QCOMPARE(NameOf(drv.KeyTarget(Field::Dpsi0)), QString("Psi Strich"));
    QCOMPARE(NameOf(drv.KeyTarget(Field::Wmax)), QString("Wmax in %"));
    QCOMPARE(NameOf(drv.KeyTarget(Field::Steps)), QString("Schrittzahl"));
    QCOMPARE(NameOf(&drv.WPlot()), QString("Diagramm W(r)"));
    QCOMPARE(NameOf(&drv.PsiPlot()), QString("Diagramm Psi(r)"));
    QCOMPARE(NameOf(drv.Log().Widget(TLogPageDriver::Control::Table)), QString("Protokoll"));
    QCOMPARE(NameOf(f.Memo1), QString("Lizenztext"));
    QCOMPARE(QAccessible::queryAccessibleInterface(&drv.WPlot())->role(), QAccessible::Graphic);
    QCOMPARE(QAccessible::queryAccessibleInterface(f.TextImage)->role(), QAccessible::Graphic);
}

// One window for a screen reader, which takes the nearest frame for the
// window a control is in: the groups are groupings, the tabs only tabs.
void TestAccessibility::rolesTellTheTruth()
{
    TForm1 &f = *fx.form;
    fx.ShowCalculator();
    // Both pages are built first so that the search for frames below covers their widgets too.
    f.TrialLog()->Build();
    f.Evaluation()->Build();
    QCOMPARE(QAccessible::queryAccessibleInterface(&f)->role(), QAccessible::Window);
    QStringList frames;
    for (QWidget *w : f.findChildren<QWidget *>()) {
        // Pop-ups (the element box's list) are windows of their own.
        const QAccessible::Role role = QAccessible::queryAccessibleInterface(w)->role();
        // Border is refused beside Window because Qt gives that role to a plain QFrame, so a frame
        // used just for layout would turn up here.
        if (!w->isWindow() && (role == QAccessible::Window || role == QAccessible::Border))
            frames << Describe(w);
    }
    QVERIFY2(frames.isEmpty(), qPrintable(frames.join(QStringLiteral(", "))));
    // The element type is written out because a bare braced list needs elements of one type, and
    // these pointers need not have the same class.
    for (QWidget *group : std::initializer_list<QWidget *>{f.Panel1, f.Panel2, f.RadioGroup1}) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(group);
        QCOMPARE(iface->role(), QAccessible::Grouping);
        QVERIFY(!iface->text(QAccessible::Name).isEmpty());
    }
    QAccessibleInterface *tabs = QAccessible::queryAccessibleInterface(f.PageControl1->TabBar());
    // Qt's own interface for a tab bar counts its two scroll buttons as children as well. Here the
    // number has to be that of the pages, so that child i is page i.
    QCOMPARE(tabs->childCount(), f.PageControl1->PageCount());
    for (int i = 0; i < tabs->childCount(); ++i) {
        QCOMPARE(tabs->child(i)->role(), QAccessible::PageTab);
        QCOMPARE(tabs->child(i)->text(QAccessible::Name), f.PageControl1->Pages(i)->Caption());
        // A screen reader walks the tree in both directions, so index and parent have to lead back
        // to where the child came from.
        QCOMPARE(tabs->indexOfChild(tabs->child(i)), i);
        QCOMPARE(tabs->child(i)->parent(), tabs);
    }
    // The bar as a whole bears the caption of the page shown. That is why each chain in
    // tabChainOfEachPage_data begins with the name of its page.
    QCOMPARE(tabs->text(QAccessible::Name), f.PageControl1->ActivePage()->Caption());
}

// Each row gives one text and two results: name is what SpeakableName makes of it, spoken what
// SpeakableText does. The name keeps close to the written form and changes just minus signs and
// primes; the spoken form also turns further signs into words.
void TestAccessibility::speakableTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("spoken");
    // The minus sign U+2212, built from its code because in the source it could hardly be told
    // from the hyphen that it replaces.
    const QString minus(QChar(0x2212));
    // The hyphen stands before a digit, so it is a minus even in the middle of a number: "E-05"
    // becomes "E", U+2212, "05".
    QTest::newRow("exponent") << "3,681E-05" << "3,681E" + minus + "05" << "3,681E" + minus + "05";
    QTest::newRow("negative number") << "E = -13,6057 eV" << "E = " + minus + "13,6057 eV"
                                     << "E = " + minus + "13,6057 eV";
    // The counterpart to the two rows above: none of these hyphens is followed by a digit, so they
    // are no signs and stay as they are.
    QTest::newRow("hyphens stay") << "1s-, 2s- und x-Wert" << "1s-, 2s- und x-Wert" << "1s-, 2s- und x-Wert";
    QTest::newRow("Psi'") << "Anfangswert Psi'" << "Anfangswert Psi Strich" << "Anfangswert Psi Strich";
    // Two primes count as one sign. Replaced one by one they would give "Psi Strich Strich".
    QTest::newRow("Psi''") << "Psi'' aus der Gleichung" << "Psi zwei Strich aus der Gleichung"
                           << "Psi zwei Strich aus der Gleichung";
    // The brackets of a function are read as "von r" in speech, while the name keeps "W(r)" as the
    // page shows it.
    QTest::newRow("function") << "Diagramm W(r)" << "Diagramm W(r)" << "Diagramm W von r";
    QTest::newRow("square") << "Psi²(r) mal r²" << "Psi²(r) mal r²" << "Psi Quadrat von r mal r Quadrat";
    // The exponent 2 has its own word, "Quadrat", as in the row above; other exponents are read as
    // "hoch" and the number.
    QTest::newRow("powers") << "10³ bis 10⁶ Schritte" << "10³ bis 10⁶ Schritte" << "10 hoch 3 bis 10 hoch 6 Schritte";
    // The colon becomes a comma in speech, and both blanks after it are kept, so the expected text
    // has two blanks as well.
    QTest::newRow("title") << "H:  -13,6057 eV." << "H:  " + minus + "13,6057 eV." << "H,  " + minus + "13,6057 eV.";
    // A sign that belongs to no number is said as a word: "(-)" turns into ", minus" and the plus
    // at the end into "plus". The name leaves both alone.
    QTest::newRow("lone signs") << "Die Kurve läuft weg (-). Psi am Ende +" << "Die Kurve läuft weg (-). Psi am Ende +"
                                << "Die Kurve läuft weg, minus. Psi am Ende plus";
    // Colon and semicolons become commas, which speech takes as pauses. The decimal commas in
    // "40,42" and "277,1" are untouched.
    QTest::newRow("list") << "2 Maxima: 40,42 pm; 277,1 pm." << "2 Maxima: 40,42 pm; 277,1 pm."
                          << "2 Maxima, 40,42 pm, 277,1 pm.";
    QTest::newRow("quotes") << QString::fromUtf8("mit „manuell“") << QString::fromUtf8("mit „manuell“")
                            << "mit manuell";
    // Several rules at once: the underscore becomes a blank, the minus before a letter a word, the
    // dot "mal" and the tight slash "durch". The name stays unchanged, since "-Ry" has no digit
    // after its hyphen.
    QTest::newRow("formula") << QString::fromUtf8("E_n = -Ry·Z²/n² in Leiter und Tabellen")
                             << QString::fromUtf8("E_n = -Ry·Z²/n² in Leiter und Tabellen")
                             << "E n = minus Ry mal Z Quadrat durch n Quadrat in Leiter und Tabellen";
    // A slash with blanks around it separates two titles and is no division, so it stays. Compare
    // "Z²/n²" in the row above, where it is read as "durch".
    QTest::newRow("either or") << "Aufenthaltswahrscheinlichkeit / Wellenfunktion"
                               << "Aufenthaltswahrscheinlichkeit / Wellenfunktion"
                               << "Aufenthaltswahrscheinlichkeit / Wellenfunktion";
}

void TestAccessibility::speakableTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, spoken);
    QCOMPARE(SpeakableName(text), name);
    QCOMPARE(SpeakableText(text), spoken);
}

// The element box keeps its item as its value; its label names it.
void TestAccessibility::labelsAreTiedToTheirControls()
{
    TForm1 &f = *fx.form;
    fx.ShowCalculator();
    const std::pair<QWidget *, QString> labelled[] = {
        {f.ComboBox1, QStringLiteral("Element:")},
        {f.Wmax(), QStringLiteral("Wmax in %:")},
        {f.Steps(), QStringLiteral("Schrittzahl:")},
        {f.LabeledEdit4, QStringLiteral("Energie in eV:")},
    };
    // The label is looked up through the accessible relation, not by position in the layout. It is
    // enough that the expected text is among the labels; a second label on the same control does
    // not fail the test.
    for (const auto &[control, label] : labelled) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
        QVERIFY(iface);
        QStringList labels;
        for (const auto &[other, relation] : iface->relations(QAccessible::Label))
            labels << other->text(QAccessible::Name);
        QVERIFY2(labels.contains(label), qPrintable(Describe(control) + QStringLiteral(": ") + labels.join('|')));
    }
    // The value has to be the chosen element and must not be replaced by the label's text,
    // although the label is tied to the box.
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(f.ComboBox1);
    QCOMPARE(box->text(QAccessible::Value), QString("H"));
}

void TestAccessibility::theoryPictureIsDescribed()
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(fx.form->TextImage);
    QCOMPARE(iface->text(QAccessible::Name), QString("Numerische Lösung der Schrödingergleichung beim Wasserstoff"));
    // Just two phrases are checked, one on the shell and one on the eigenvalues, so the rest of
    // the description can be reworded without touching this test.
    const QString d = iface->text(QAccessible::Description);
    QVERIFY(d.contains(QStringLiteral("Kugelschale")));
    QVERIFY(d.contains(QStringLiteral("Energieeigenwerte herauszuprobieren")));
}

// The text alone, from hand-made analyses.
void TestAccessibility::describePlot_data()
{
    // The rows hold plain numbers that describePlot turns into types: quantity 0 is W and 1 is
    // Psi, ending is a solver::TEnding as int, and earlier is the number of grey curves.
    QTest::addColumn<int>("quantity");
    QTest::addColumn<int>("maxima");
    QTest::addColumn<int>("ending");
    QTest::addColumn<int>("earlier");
    QTest::addColumn<QString>("expected");
    // The beginning shared by all rows. It comes from the fixed title and xmax in describePlot:
    // 2e-10 m reads as 200 pm.
    const QString head = QStringLiteral("He +:  -13,6 eV. r von 0 bis 200 pm. ");
    QTest::newRow("W, no maximum, runs away down")
        << 0 << 0 << int(solver::TEnding::RunsAwayDown) << 0
        << head + QStringLiteral("Kein Maximum. 2 Knoten. Die Kurve läuft weg (-).");
    // The row for the singular forms: "1 Maximum" and "1 frühere Kurve ist". The row with 250
    // maxima and 5 curves has the plural of both.
    QTest::newRow("W, one maximum")
        << 0 << 1 << int(solver::TEnding::Decays) << 1
        << head + QStringLiteral("1 Maximum: 10 pm. 2 Knoten. Die Kurve klingt ab. 1 frühere Kurve ist grau dahinter "
                                 "gezeichnet.");
    // Five maxima are still listed in full, without the words "die ersten 5" that the next row
    // expects.
    QTest::newRow("W, five maxima, all named")
        << 0 << 5 << int(solver::TEnding::RunsAwayUp) << 0
        << head + QStringLiteral("5 Maxima: 10 pm; 20 pm; 30 pm; 40 pm; 50 pm. 2 Knoten. Die Kurve läuft weg (+).");
    // The number told comes from maximaCount and not from the length of the list: describePlot
    // stores 20 positions at most, yet the text has to say 250.
    QTest::newRow("W, 250 maxima, the first five")
        << 0 << 250 << int(solver::TEnding::Decays) << 5
        << head + QStringLiteral("250 Maxima, die ersten 5: 10 pm; 20 pm; 30 pm; 40 pm; 50 pm. 2 Knoten. Die Kurve "
                                 "klingt ab. 5 frühere Kurven sind grau dahinter gezeichnet.");
    // With one maximum in each list, 10 pm for W and 1,5 pm for Psi, the expected 1,5 pm shows
    // that the Psi text takes its positions from the Psi list.
    QTest::newRow("psi, its own maxima")
        << 1 << 1 << int(solver::TEnding::Decays) << 0
        << head + QStringLiteral("1 Maximum: 1,5 pm. 2 Knoten. Die Kurve klingt ab.");
}

void TestAccessibility::describePlot()
{
    QFETCH(int, quantity);
    QFETCH(int, maxima);
    QFETCH(int, ending);
    QFETCH(int, earlier);
    QFETCH(QString, expected);
    // Two nodes in every row, which is the "2 Knoten" of all expected texts.
    solver::RunAnalysis a;
    a.nodes = 2;
    a.ending = static_cast<solver::TEnding>(ending);
    a.maximaCount = maxima;
    // Positions of 10, 20, 30 pm and so on, cut off at 20 entries. For the row with 250 maxima the
    // count and the list therefore differ on purpose.
    for (int i = 0; i < std::min(maxima, 20); ++i)
        a.maximaPm.push_back(10.0L * (i + 1));
    // Spaced by 1.5 instead of 10, so that no expected text for one quantity could pass with the
    // other's list.
    a.psiMaximaCount = maxima;
    for (int i = 0; i < std::min(maxima, 20); ++i)
        a.psiMaximaPm.push_back(1.5L * (i + 1));
    // The facts hold just a pointer to the analysis, so a has to live until DescribePlot has
    // returned.
    TPlotFacts facts;
    facts.quantity = quantity ? model::TQuantity::Psi : model::TQuantity::Probability;
    facts.drawn = facts.ran = true;
    facts.title = QStringLiteral("He +:  -13,6 eV");
    facts.xmax = 2e-10L;
    facts.analysis = &a;
    facts.earlierCurves = earlier;
    QCOMPARE(DescribePlot(facts), expected);
}

// Through the real window: "automatisch" for the hydrogen rows and a
// run-away energy, then "manuell".
void TestAccessibility::plotDescriptionsFollowTheRuns_data()
{
    QTest::addColumn<QString>("energy");
    QTest::addColumn<QString>("w");
    QTest::addColumn<QString>("psi");
    // W has its maximum at 52,92 pm, the Bohr radius, whereas Psi of the 1s state falls from the
    // nucleus outwards and so has no maximum of its own. These texts are in written form; the test
    // passes them through SpeakableText before it compares.
    QTest::newRow("1s") << "-13,6057"
                        << "H:  -13,6057 eV. r von 0 bis 390 pm. 1 Maximum: 52,92 pm. 0 Knoten. Die Kurve klingt ab."
                        << "H:  -13,6057 eV. r von 0 bis 390 pm. Kein Maximum. 0 Knoten. Die Kurve klingt ab.";
    // Psi changes its sign once and then comes back to zero from below. Its outer extremum is a
    // minimum, hence "Kein Maximum" beside two maxima of W.
    QTest::newRow("2s") << "-3,4014"
                        << "H:  -3,4014 eV. r von 0 bis 1040 pm. 2 Maxima: 40,42 pm; 277,1 pm. 1 Knoten. Die Kurve "
                           "klingt ab."
                        << "H:  -3,4014 eV. r von 0 bis 1040 pm. Kein Maximum. 1 Knoten. Die Kurve klingt ab.";
    // After the second node Psi is positive again, which gives it one real maximum, at 606,9 pm. W
    // counts all three bumps.
    QTest::newRow("3s") << "-1,5117"
                        << "H:  -1,5117 eV. r von 0 bis 2080 pm. 3 Maxima: 39,17 pm; 221,5 pm; 691,9 pm. 2 Knoten. "
                           "Die Kurve klingt ab."
                        << "H:  -1,5117 eV. r von 0 bis 2080 pm. 1 Maximum: 606,9 pm. 2 Knoten. Die Kurve klingt ab.";
    // Above the ground state energy the curve crosses zero and leaves downwards: one node and the
    // ending (-). The range is the same 390 pm as for 1s.
    QTest::newRow("off the ground state")
        << "-13"
        << "H:  -13 eV. r von 0 bis 390 pm. 1 Maximum: 51,6 pm. 1 Knoten. Die Kurve läuft weg (-)."
        << "H:  -13 eV. r von 0 bis 390 pm. Kein Maximum. 1 Knoten. Die Kurve läuft weg (-).";
}

void TestAccessibility::plotDescriptionsFollowTheRuns()
{
    QFETCH(QString, energy);
    QFETCH(QString, w);
    QFETCH(QString, psi);
    TForm1 &f = *fx.form;
    TWindowDriver &drv = *fx.window;
    // Without a range this runs "automatisch" alone, in display mode W. Both plots are checked
    // afterwards, so the one that is not on display has to carry the new run's text as well.
    fx.AutomaticThenManual(0, energy);
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    const QString wText = QAccessible::queryAccessibleInterface(&drv.WPlot())->text(QAccessible::Description);
    const QString psiText = QAccessible::queryAccessibleInterface(&drv.PsiPlot())->text(QAccessible::Description);
    // A screen reader gets the text in the words its speech reads well.
    QCOMPARE(wText, SpeakableText(w));
    QCOMPARE(psiText, SpeakableText(psi));
    // One source with the Protokoll.
    const solver::RunAnalysis &a = f.Model().Log().Entries().back().analysis;
    QVERIFY(wText.contains(QStringLiteral("%1 Knoten").arg(a.nodes)));
    QVERIFY(wText.endsWith(SpeakableText(QStringLiteral("Die Kurve %1.").arg(texts::EndingName(a.ending)))));

    // The Wmax edit redraws: same run, same text. The switch of the
    // Protokoll counts the grey curves drawn: none before a second run.
    drv.SetWmax(50);
    QCOMPARE(QAccessible::queryAccessibleInterface(&drv.WPlot())->text(QAccessible::Description), wText);
    drv.Log().ClickEarlierCurves();
    QCOMPARE(QAccessible::queryAccessibleInterface(&drv.WPlot())->text(QAccessible::Description), wText);
    // The second run makes the first one an earlier curve, so the switch clicked above now has
    // something to count: one curve.
    drv.TypeEnergy(QStringLiteral("-14"));
    drv.PressAutomatic();
    // Asks anew at each call, since the text is made for the state at that moment. Just the end of
    // it is compared below, as the figures of the run at -14 eV do not matter here.
    auto text = [&](TFunction *plot) { return QAccessible::queryAccessibleInterface(plot)->text(QAccessible::Description); };
    QVERIFY2(text(&drv.WPlot()).endsWith(QStringLiteral("1 frühere Kurve ist grau dahinter gezeichnet.")),
             qPrintable(text(&drv.WPlot())));
    QCheckBox *exact = f.Evaluation()->ExactSolutionBox();
    // Checked before the click because a disabled box ignores it, and the failure would then show
    // up as a wrong description.
    QVERIFY(exact->isEnabled());
    exact->click();
    QVERIFY2(text(&drv.PsiPlot()).endsWith(
                 QStringLiteral("1 frühere Kurve ist grau dahinter gezeichnet. Die exakte Kurve ist eingezeichnet.")),
             qPrintable(text(&drv.PsiPlot())));
}

void TestAccessibility::descriptionBeforeAnyRun()
{
    TWindowDriver &drv = *fx.window;
    auto text = [&] { return QAccessible::queryAccessibleInterface(&drv.PsiPlot())->text(QAccessible::Description); };
    // There are two states before a run: nothing drawn at all, and a picture with a title but no
    // result. The second, reached by switching the mode, names element and energy but gives no
    // range, maxima or nodes.
    QCOMPARE(text(), QString("Noch nichts gezeichnet."));
    drv.ChooseMode(1); // draws both with the start samples
    QCOMPARE(text(), SpeakableText(QStringLiteral("H:  -13,6057 eV. Noch keine Rechnung.")));
}

// The result of each run, once at its end, without the focus moving.
void TestAccessibility::runsAreAnnouncedOnce()
{
    TForm1 &f = *fx.form;
    TWindowDriver &drv = *fx.window;
    TAccessibility &access = *f.Accessibility();
    fx.ShowCalculator();
    drv.Focus(Field::Energy);
    const auto *announcer = f.findChild<TAnnouncer *>();
    QVERIFY(announcer);
    drv.TypeEnergy(QStringLiteral("-13,6057"));
    drv.PressKey(Field::Energy, Qt::Key_Return);
    // Exactly one for the whole run, even though the run updates two plots.
    QCOMPARE(announcer->Count(), 1);
    QCOMPARE(access.LastAnnouncement(),
             SpeakableText(QStringLiteral("Diagramm W(r). H:  -13,6057 eV. r von 0 bis 390 pm. 1 Maximum: 52,92 pm. "
                                          "0 Knoten. Die Kurve klingt ab.")));
    QCOMPARE(drv.FocusedField(), Field::Energy);
    // Redrawing tells nothing new; nor does a command that fails.
    drv.SetWmax(50);
    QCOMPARE(announcer->Count(), 1);
    // Not a number, so the command ends in an error box. The fixture's responder answers it, which
    // keeps the test from blocking here.
    drv.TypeEnergy(QStringLiteral("abc"));
    drv.PressKey(Field::Energy, Qt::Key_Return);
    QCOMPARE(announcer->Count(), 1);
    // The plot shown is the one said.
    drv.TypeEnergy(QStringLiteral("-3,4014"));
    // The mode changes before the run. As the count below goes from 1 to 2, neither typing nor
    // this switch may announce anything by itself; the one new message is the run's.
    drv.ChooseMode(1);
    drv.ClickManual();
    QCOMPARE(announcer->Count(), 2);
    QVERIFY2(access.LastAnnouncement().startsWith(QStringLiteral("Diagramm Psi von r.")),
             qPrintable(access.LastAnnouncement()));
    // The cast is needed because the query takes a non-const object; nothing is changed through
    // it.
    QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<TAnnouncer *>(announcer))->role(),
             QAccessible::Notification);
}

// Qt's tables tell a new current cell as focused, on a hidden page too: a
// screen reader then reads numbers from nowhere. Such events stay here.
// The bridge tells a window's activation from the window's own events; the
// state change Qt sends besides can be stale (a box opening over the
// window) and never reaches a screen reader. Other state changes do.
void TestAccessibility::activationIsLeftToTheBridge()
{
    TForm1 &f = *fx.form;
    fx.ShowCalculator();
    QAccessible::State active;
    active.active = true;
    QAccessible::State checked;
    checked.checked = true;
    // kept is the expected answer of TellsActivation, true for an event to be held back. The form
    // and its native window count for the state "active"; a panel inside the window does not, nor
    // does another state of the form.
    const struct {
        QObject *object;
        QAccessible::State state;
        bool kept;
    } cases[] = {{&f, active, true}, {f.windowHandle(), active, true}, {f.Panel1, active, false}, {&f, checked, false}};
    for (const auto &c : cases) {
        // The event is just built and handed to the predicate, not sent, so the real accessibility
        // bridge has no part in this test.
        QAccessibleStateChangeEvent change(c.object, c.state);
        QCOMPARE(vcl::TellsActivation(&change), c.kept);
    }
}

// Qt names a choice box by its entry and a screen reader says the label
// in its place: the box names itself and its entry, and follows a choice.
void TestAccessibility::choiceBoxSaysItsEntry()
{
    TForm1 &f = *fx.form;
    fx.AutomaticThenManual(0, QStringLiteral("-13,6057"));
    QComboBox *box = f.Evaluation()->ElementBox();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
    QCOMPARE(iface->role(), QAccessible::ComboBox);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Element der Auswertung, H"));
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("H"));
    // With a label relation a screen reader would say the label in place of the name, and the
    // entry in the name would be lost.
    QVERIFY(iface->relations(QAccessible::Label).isEmpty());
    box->setCurrentIndex(1);
    // The interface fetched before the change is asked again: its name has to follow the current
    // entry, not the one at the time of the query.
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Element der Auswertung, He +"));
}

// Walks one table through its three situations: on a hidden page, shown without the focus, and
// shown with it. A Focus event is to be held back in the first two and let through in the third.
void TestAccessibility::focusEventsComeFromTheFocusOnly()
{
    TForm1 &f = *fx.form;
    TWindowDriver &drv = *fx.window;
    fx.AutomaticThenManual(0, QStringLiteral("-13,6057"));
    f.TrialLog()->Build();
    f.Evaluation()->Build();
    QWidget *table = f.TrialLog()->Table();
    // True when a Focus event from this object would be held back. The event is not sent, so
    // asking changes nothing in the window.
    auto misleads = [](QObject *o) {
        QAccessibleEvent focus(o, QAccessible::Focus);
        return vcl::MisleadsScreenReaders(&focus);
    };
    drv.OpenCalculator();
    drv.Focus(Field::Energy);
    QVERIFY(misleads(table));                         // hidden page
    QVERIFY(misleads(f.Evaluation()->BracketTable())); // hidden page
    QVERIFY(!misleads(drv.KeyTarget(Field::Energy)));
    drv.OpenLog();
    f.TrialLog()->ApplyButton()->setFocus(Qt::TabFocusReason);
    QVERIFY(misleads(table)); // shown, the focus elsewhere
    table->setFocus(Qt::TabFocusReason);
    QVERIFY(!misleads(table));
    // The rule is about Focus events alone: a change of name gets through even after the table's
    // page has been hidden again.
    QAccessibleEvent name(table, QAccessible::NameChanged);
    drv.OpenCalculator();
    QVERIFY(!vcl::MisleadsScreenReaders(&name));
}

// Every quarter of the study once; its end is told with the status line,
// which a screen reader reads as what it says.
void TestAccessibility::studyIsAnnounced()
{
    TForm1 &f = *fx.form;
    TWindowDriver &drv = *fx.window;
    TryBracketing1s();
    drv.OpenEvaluation();
    QApplication::processEvents();
    TEvaluationPage &page = *f.Evaluation();
    // Chooses the bracket that the two runs have made, on which the button's hint depends.
    page.BracketTable()->selectRow(0);
    // Its hint changes with the bracket chosen; it is spoken in words.
    const QString hint = page.StudyButton()->toolTip();
    // Makes sure that the hint contains something that speech changes. Otherwise the next
    // comparison would also pass for a description that is just a copy of the tool tip.
    QVERIFY2(SpeakableText(hint) != hint, qPrintable(hint));
    QCOMPARE(page.StudyButton()->accessibleDescription(), SpeakableText(hint));
    QStringList said;
    const auto *announcer = f.findChild<TAnnouncer *>();
    // The two runs above have already been announced, so the count does not start at zero.
    int count = announcer->Count();
    // Looks at the announcer each time the progress moves. It compares the counter and not the
    // text, so the same text said twice would be recorded twice.
    connect(page.StudyProgress(), &QProgressBar::valueChanged, this, [&] {
        if (announcer->Count() != count)
            said << announcer->Text(), count = announcer->Count();
    });
    QTest::mouseClick(page.StudyButton(), Qt::LeftButton);
    QVERIFY(page.WaitForStudy(30000));
    // Before the end there are three quarters, and the end is told by the status line, so a fourth
    // message would be one too many. Fewer are allowed.
    QVERIFY2(said.size() <= 3, qPrintable(said.join('|')));
    for (int i = 0; i < said.size(); ++i)
        QVERIFY2(said[i].startsWith(QStringLiteral("Konvergenzuntersuchung ")) && said[i].endsWith(QStringLiteral(" %")),
                 qPrintable(said[i]));
    QVERIFY(page.StudyStatus()->text().startsWith(QStringLiteral("Fertig nach")));
    QCOMPARE(QAccessible::queryAccessibleInterface(page.StudyStatus())->text(QAccessible::Name),
             page.StudyStatus()->text());
}

// An arrow key at a table's edge moves nothing a screen reader would read;
// the edge is said instead, and a key that moves says nothing more.
void TestAccessibility::tableEdgesAreSaid()
{
    TForm1 &f = *fx.form;
    TWindowDriver &drv = *fx.window;
    TryBracketing1s();
    drv.OpenLog();
    QApplication::processEvents();
    QTableView *table = f.TrialLog()->Table();
    table->setFocus();
    const auto *announcer = f.findChild<TAnnouncer *>();
    // Taken from the model, so the case for the last column keeps working when columns are added.
    const int last = table->model()->columnCount() - 1;
    // TryBracketing1s leaves two rows, so row 0 is the first and row 1 the last. Each edge has its
    // case, followed by two keys that move and must say nothing.
    const struct {
        int row, column;
        Qt::Key key;
        const char *said; // nullptr: the key moves
    } cases[] = {{0, 0, Qt::Key_Up, "Erste Zeile."},   {1, 0, Qt::Key_Down, "Letzte Zeile."},
                 {0, 0, Qt::Key_Left, "Erste Spalte."}, {0, last, Qt::Key_Right, "Letzte Spalte."},
                 {0, 0, Qt::Key_Down, nullptr},         {0, 0, Qt::Key_Right, nullptr}};
    for (const auto &c : cases) {
        // Each case sets its own starting cell, so none depends on where the one before has left
        // the table. The count is read after this step, so that just the key's effect is measured.
        table->setCurrentIndex(table->model()->index(c.row, c.column));
        const int before = announcer->Count();
        QTest::keyClick(table, c.key);
        QCOMPARE(announcer->Count(), before + (c.said ? 1 : 0));
        if (c.said)
            QCOMPARE(announcer->Text(), QString::fromUtf8(c.said));
    }
}

// Tab from the page's tabs, round to them again. Hidden controls (the
// parameter panel before the first run) are skipped.
void TestAccessibility::tabChainOfEachPage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("afterRun");
    QTest::addColumn<int>("display"); // the display mode chosen then (-1: none)
    QTest::addColumn<QStringList>("chain");
    // The first name in every chain is the tab bar, called after its page. The chain ends where
    // the next Tab would reach the bar again.
    QTest::newRow("Theorie") << "Theorie" << false << -1
                             << QStringList{"Theorie", "beenden", "Theorie",
                                            "Numerische Lösung der Schrödingergleichung beim Wasserstoff"};
    // Before the first run the plots are blank (and one lies hidden under
    // the other): Tab passes them by, whichever the display mode.
    const QStringList beforeRun{"Berechnung", "Energie in eV", "W(r)", "automatisch", "beenden", "Element"};
    QTest::newRow("Berechnung at start") << "Berechnung" << false << -1 << beforeRun;
    // The radio group is a single stop that bears the name of the chosen button, so "Psi(r)"
    // stands where the row above has "W(r)".
    QTest::newRow("Berechnung before a run, Psi(r)")
        << "Berechnung" << false << 1
        << QStringList{"Berechnung", "Energie in eV", "Psi(r)", "automatisch", "beenden", "Element"};
    QTest::newRow("Berechnung before a run, back to W(r)") << "Berechnung" << false << 0 << beforeRun;
    // The fields of the parameter panel, visible after the first run, come between the tabs and
    // the energy. The rows below append what follows the energy.
    const QStringList afterRun{"Berechnung", "Psi",   "Psi Strich", "xmax in pm",  "manuell", "Wmax in %",
                               "Schrittzahl", "Energie in eV"};
    // After a run the plot on display is a stop, and it is the last one. The other plot, hidden
    // beneath it, must not appear; the next row has it the other way round.
    QTest::newRow("Berechnung after automatisch")
        << "Berechnung" << true << -1
        << afterRun + QStringList{"W(r)", "automatisch", "beenden", "Element", "Diagramm W(r)"};
    QTest::newRow("Berechnung after automatisch, Psi(r)")
        << "Berechnung" << true << 1
        << afterRun + QStringList{"Psi(r)", "automatisch", "beenden", "Element", "Diagramm Psi(r)"};
    // "Protokoll" stands twice because the first is the tab bar and the second the table, which
    // has the same name as its page.
    QTest::newRow("Protokoll") << "Protokoll" << false << -1
                               << QStringList{"Protokoll", "Protokoll", "Übernehmen", "Protokoll leeren",
                                              "Als CSV speichern …", "Protokoll öffnen", "Frühere Kurven anzeigen"};
    QTest::newRow("Auswertung") << "Auswertung" << false << -1
                                << QStringList{"Auswertung", "Element der Auswertung", "Exakte Werte zeigen",
                                               "Exakte Lösung zeigen", "Energieleiter H", "Vergleich der Elemente",
                                               "Eingegrenzte Eigenwerte"}; // no study yet: its table is no stop
    QTest::newRow("Lizenz") << "Lizenz" << false << -1 << QStringList{"Lizenz", "Lizenztext", "beenden"};
}

void TestAccessibility::tabChainOfEachPage()
{
    QFETCH(QString, page);
    QFETCH(bool, afterRun);
    QFETCH(int, display);
    QFETCH(QStringList, chain);
    TForm1 &f = *fx.form;
    if (afterRun)
        fx.AutomaticThenManual(0, QStringLiteral("-13,6057"));
    if (display == 0)
        fx.window->ChooseMode(1); // a switch there and back
    if (display >= 0)
        fx.window->ChooseMode(display);
    vcl::TTabSheet *sheet = nullptr;
    // The page is looked up by its caption, so the rows do not depend on the order of the pages. A
    // caption that matches no page leaves sheet null and fails the check below.
    for (int i = 0; i < f.PageControl1->PageCount(); ++i)
        if (f.PageControl1->Pages(i)->Caption() == page)
            sheet = f.PageControl1->Pages(i);
    QVERIFY(sheet);
    f.PageControl1->SetActivePage(sheet);
    QApplication::processEvents();
    const QStringList names = Names(TabChain(f.PageControl1->TabBar()));
    // The tabs are named by the page they show.
    QCOMPARE(names, chain);
}

void TestAccessibility::returnPressesTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestAccessibility::returnPressesTheFocusedButton()
{
    QFETCH(int, key);
    TForm1 &f = *fx.form;
    TWindowDriver &drv = *fx.window;
    fx.ShowCalculator();
    f.Button1->setFocus(Qt::TabFocusReason);
    // A real Enter key on the keypad arrives with this modifier, and a handler that asks for no
    // modifiers at all would miss it.
    const Qt::KeyboardModifiers mods = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(f.Button1, static_cast<Qt::Key>(key), mods);
    // Exactly one entry: a key handled both by the button and by the window would start two runs.
    QCOMPARE(f.Model().Log().Entries().size(), std::size_t{1});
    // 3.9e-10 m are the 390 pm that "automatisch" uses at the start energy, which shows that this
    // button was pressed and not another.
    QCOMPARE(drv.WPlot().XMax(), 3.9e-10L);
    // "beenden" asks, as a click does.
    fx.confirmAnswer = vcl::mrNo;
    f.Button4->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.Button4, static_cast<Qt::Key>(key), mods);
    QCOMPARE(fx.boxes.size(), qsizetype{1});
    QCOMPARE(fx.boxes.front().text, QString("Programm beenden?"));
}

void TestAccessibility::menuKeysOpenThePictureMenu_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
}

void TestAccessibility::menuKeysOpenThePictureMenu()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TForm1 &f = *fx.form;
    TWindowDriver &drv = *fx.window;
    fx.AutomaticThenManual(0, QStringLiteral("-13,6057"));
    // The energy ladder is one of the three pictures and has to exist before the list below takes
    // its address.
    f.Evaluation()->Build();
    // Each picture goes with its page, which has to be shown first: a widget on a hidden page
    // cannot take the focus.
    const std::pair<vcl::TImage *, QWidget *> pictures[] = {{&drv.WPlot(), f.TabSheet2},
                                                            {f.TextImage, f.TabSheet1},
                                                            {f.Evaluation()->Ladder(), f.TabSheet5}};
    for (const auto &[picture, page] : pictures) {
        f.PageControl1->SetActivePage(static_cast<vcl::TTabSheet *>(page));
        picture->setFocus(Qt::TabFocusReason);
        QVERIFY(picture->hasFocus());
        QTest::keyClick(picture, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(f.Menu()));
        QCOMPARE(f.Menu()->Target(), picture);
        // At the picture, not somewhere on the screen.
        QVERIFY(picture->rect().contains(picture->mapFromGlobal(f.Menu()->pos())));
        QStringList entries;
        for (QAction *a : f.Menu()->actions())
            if (a->isVisible())
                entries << a->text();
        // On a list, startsWith compares the whole first entry, so this fixes which command is on
        // top.
        QVERIFY2(entries.startsWith(QStringLiteral("Bild speichern")), qPrintable(entries.join('|')));
        // Checked in both directions: the entry has to be visible for the plot and must not be for
        // the other two pictures.
        QCOMPARE(entries.contains(QStringLiteral("Werte speichern …")), picture == &drv.WPlot());
        // Screen readers name the first entry, not the menu: it is said.
        QCOMPARE(f.Accessibility()->LastAnnouncement(), QStringLiteral("Bildmenü"));
        // Closed before the next round, as otherwise the wait for a popup could be met by this one
        // still being open.
        QTest::keyClick(f.Menu(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }
}

// Ctrl+S saves the picture that has the focus; the file is its bitmap.
void TestAccessibility::pictureKeysActOnTheFocusedPicture()
{
    TWindowDriver &drv = *fx.window;
    fx.AutomaticThenManual(1, QStringLiteral("-3,4014"));
    QTemporaryDir dir;
    QString proposed;
    // Stands in for the save dialog: it notes the proposed name and answers with a path in the
    // temporary directory, which is deleted with its content when the test returns.
    vcl::SetSaveDialogResponder([&](const vcl::TSaveDialogRequest &r) -> std::optional<QString> {
        proposed = r.fileName;
        return dir.filePath(QStringLiteral("psi.png"));
    });
    drv.OpenCalculator();
    drv.PsiPlot().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&drv.PsiPlot(), Qt::Key_S, Qt::ControlModifier);
    // Removed before the checks, because a failing check returns from the test at once and the
    // responder refers to local variables.
    vcl::SetSaveDialogResponder(nullptr);
    QCOMPARE(proposed, QString("Psi"));
    const QImage saved(dir.filePath(QStringLiteral("psi.png")));
    // A file read back may have another pixel format than the bitmap in memory, so both are
    // converted before hashing. PNG loses nothing, hence equal pixels give equal digests.
    QCOMPARE(Digest(saved.convertToFormat(QImage::Format_RGB32)),
             Digest(drv.PsiPlot().Bitmap().convertToFormat(QImage::Format_RGB32)));
}

void TestAccessibility::ctrlTabSwitchesPages()
{
    TForm1 &f = *fx.form;
    QTabBar *tabs = f.PageControl1->TabBar();
    const int n = f.PageControl1->PageCount();
    QWidget *from = f.Button2;
    from->setFocus(Qt::TabFocusReason);
    // Goes round once: i % n is the page after i steps, and the last step wraps from page n - 1 to
    // page 0. Each switch moves the focus to the tab bar, so the next key starts from there.
    for (int i = 1; i <= n; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), i % n);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tabs));
    }
    // From inside a text, too, and back.
    f.PageControl1->SetActivePage(f.TabSheet3);
    // A text field could take Tab as input, so the keys are tried from here too. The three
    // switches back lead from the last page to n - 2, n - 3 and n - 4, one for each way the key
    // can arrive.
    f.Memo1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.Memo1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.PageControl1->ActivePage(), f.PageControl1->Pages(n - 2));
    // Ctrl+Shift+Tab as some keyboards send it: Tab with Shift.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.PageControl1->ActivePage(), f.PageControl1->Pages(n - 3));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier);
    QCOMPARE(f.PageControl1->ActivePage(), f.PageControl1->Pages(n - 4));
    // The key must have switched the page without also putting a tab character into the text.
    QCOMPARE(f.Memo1->toPlainText().contains(QLatin1Char('\t')), false);
}

// The choice moves with all four arrows; Tab finds the group in its place
// whichever button is chosen.
void TestAccessibility::radioKeysAndTabOrder()
{
    TForm1 &f = *fx.form;
    fx.AutomaticThenManual(0, QStringLiteral("-13,6057"));
    f.PageControl1->SetActivePage(f.TabSheet2);
    QWidget *w = f.RadioGroup1->Button(0);
    QWidget *psi = f.RadioGroup1->Button(1);
    const std::pair<Qt::Key, int> keys[] = {{Qt::Key_Down, 1}, {Qt::Key_Up, 0}, {Qt::Key_Right, 1}, {Qt::Key_Left, 0}};
    w->setFocus(Qt::TabFocusReason);
    for (const auto &[key, index] : keys) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(f.RadioGroup1->ItemIndex(), index);
        // The focus has to move along with the choice; otherwise the next arrow key would start
        // from a button that is no longer chosen.
        QCOMPARE(QApplication::focusWidget(), index == 0 ? w : psi);
    }
    // Leaves the second button chosen, so that the chain below meets the group in a state other
    // than its first one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(f.RadioGroup1->ItemIndex(), 1);
    // The limit of 4 cuts the chain after the stops of interest: the energy, the group and the two
    // buttons behind it.
    const QStringList chain = Names(TabChain(f.LabeledEdit4, 4));
    QCOMPARE(chain, (QStringList{"Energie in eV", "Psi(r)", "automatisch", "beenden"}));
}

// The entries tell the window's keys for them, and the switch its state.
void TestAccessibility::pictureMenuTellsKeysAndState()
{
    TForm1 &f = *fx.form;
    TMyPopupmenu *menu = f.Menu();
    menu->PopupFor(10, 10, &fx.window->WPlot());
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(menu);
    QCOMPARE(iface->role(), QAccessible::PopupMenu);
    QVERIFY(!iface->text(QAccessible::Name).isEmpty());
    // The open menu is a child of the application, where a screen reader
    // finds it; once closed it is none.
    QAccessibleInterface *app = QAccessible::queryAccessibleInterface(qApp);
    QCOMPARE(iface->parent(), app);
    // The position is kept for the end of the test: with the menu closed, the application has to
    // have exactly this many children again.
    const int index = app->indexOfChild(iface);
    QVERIFY(index >= 0);
    QCOMPARE(app->child(index), iface);
    QCOMPARE(index, app->childCount() - 1);
    const QString keys[] = {QKeySequence(Qt::CTRL | Qt::Key_S).toString(QKeySequence::NativeText),
                            QKeySequence(Qt::CTRL | Qt::Key_C).toString(QKeySequence::NativeText),
                            QKeySequence(Qt::CTRL | Qt::Key_P).toString(QKeySequence::NativeText)};
    for (int i = 0; i < 3; ++i) {
        // The entry is looked up among the menu's actions because the children are counted by
        // action, and Items need not have the same numbering.
        QAccessibleInterface *entry = iface->child(menu->actions().indexOf(menu->Items()[i]));
        QCOMPARE(entry->role(), QAccessible::MenuItem);
        QCOMPARE(entry->text(QAccessible::Name), menu->Items()[i]->text());
        QCOMPARE(entry->text(QAccessible::Accelerator), keys[i]);
        // The third binding holds the full shortcut in the notation that Linux screen readers use;
        // the loop picks s, c or p for it. value(2) gives an empty string for a shorter list, so
        // the comparison fails without a crash.
        const QStringList bindings =
            entry->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(bindings.value(2), QStringLiteral("<Control>") + QString(QLatin1Char("scp"[i])));
        QCOMPARE(entry->parent(), iface);
    }
    // Not shown in the menu itself.
    QVERIFY(menu->Items()[0]->shortcut().isEmpty());
    vcl::TMenuItem *earlier = menu->EarlierCurvesItem();
    QAccessibleInterface *entry = iface->child(menu->actions().indexOf(earlier));
    QCOMPARE(entry->role(), QAccessible::MenuItem);
    QVERIFY(entry->state().checkable);
    QVERIFY(!entry->state().checked);
    // The unchecked state is put into words, while a checked entry has no such text, as the lines
    // after setChecked require. Both are asked of the same interface, so the answers follow the
    // live state.
    QCOMPARE(entry->text(QAccessible::Description), QString("nicht angehakt"));
    earlier->setChecked(true);
    QVERIFY(entry->state().checked);
    QVERIFY(entry->text(QAccessible::Description).isEmpty());
    menu->hide();
    QCOMPARE(app->indexOfChild(iface), -1);
    QCOMPARE(app->childCount(), index);
}

// The real boxes, not the test's responder: Escape is "Nein" and closes
// the error box.
void TestAccessibility::escapeClosesTheBoxes()
{
    vcl::SetBoxResponder(nullptr);
    QTimer escape;
    int pressed = 0;
    // Each box blocks its caller in an event loop of its own, so the key has to come from a timer
    // that fires inside that loop. While no box is open the handler does nothing.
    connect(&escape, &QTimer::timeout, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            QTest::keyClick(box, Qt::Key_Escape);
            ++pressed;
        }
    });
    escape.start(10);
    QVERIFY(!vcl::Confirm(QStringLiteral("Programm beenden?")));
    vcl::ShowErrorBox(QStringLiteral("wasserstoff"), QStringLiteral(" unmöglicher Wert! "));
    escape.stop();
    // One Escape for each box: a higher number would mean that a box had stayed open after the
    // key.
    QCOMPARE(pressed, 2);
}

// The ring's pixels lie outside the picture; the picture stays as drawn.
void TestAccessibility::focusRingLiesBesideThePicture()
{
    TForm1 &f = *fx.form;
    TWindowDriver &drv = *fx.window;
    fx.AutomaticThenManual(0, QStringLiteral("-13,6057"));
    drv.OpenCalculator();
    // Taken before the picture gets the focus, to prove afterwards that the ring has not been
    // painted into the bitmap.
    const QByteArray before = Digest(drv.WPlot().Bitmap());
    const TFocusRing *ring = f.Accessibility()->FocusRing();
    QVERIFY(!ring->isVisible());
    drv.WPlot().setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(ring->isVisible());
    // Brought into the window's coordinates, in which the ring's own position is given too.
    const QRect picture(drv.WPlot().mapTo(&f, QPoint(0, 0)), drv.WPlot().size());
    QCOMPARE(ring->Around(), picture.intersected(f.rect()));
    // The mask counts from the ring's own corner, so the picture is shifted by the ring's position
    // before the two are compared.
    QVERIFY(!ring->mask().intersects(picture.translated(-ring->pos())));
    // The middle of the top edge belongs to the ring. Without this check an empty mask would pass
    // the line above.
    QVERIFY(ring->mask().contains(QPoint(ring->width() / 2, 0)));
    QCOMPARE(Digest(drv.WPlot().Bitmap()), before);
    f.Button1->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!ring->isVisible());
}

// No control of ours sets its own colours or style sheet: a dark or
// high-contrast palette reaches every one.
void TestAccessibility::widgetsFollowThePalette()
{
    TForm1 &f = *fx.form;
    f.TrialLog()->Build();
    QStringList own;
    for (QWidget *w : f.findChildren<QWidget *>())
        if (w->testAttribute(Qt::WA_SetPalette) || !w->styleSheet().isEmpty())
            own << Describe(w);
    QVERIFY2(own.isEmpty(), qPrintable(own.join(QStringLiteral(", "))));
    // The palette belongs to the application and outlives this test's window, so it is put back at
    // the end.
    const QPalette saved = QApplication::palette();
    QPalette dark(QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Base, QColor(20, 20, 20));
    QApplication::setPalette(dark);
    QApplication::processEvents();
    // One edit field, one label and one text are looked at, each for the colour role that matters
    // to it.
    QCOMPARE(f.LabeledEdit4->palette().color(QPalette::Text), QColor(Qt::white));
    QCOMPARE(f.Label4->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(f.Memo1->palette().color(QPalette::Base), QColor(20, 20, 20));
    QApplication::setPalette(saved);
}

// Provides main with a QApplication and runs all the slots. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
