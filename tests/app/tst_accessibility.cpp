// The window for screen readers and the keyboard: names, the plots as text,
// the Tab chains, the picture menu and page switching from the keyboard,
// Return on buttons, the focus ring beside the pictures, the palette.
#include "WindowFixture.h"

#include <access/Accessibility.h>
#include <access/FocusRing.h>
#include <access/PlotDescription.h>
#include <model/Calculation.h>
#include <plots/DrawnPicture.h>
#include <evaluation/EvaluationPage.h>
#include <protocol/TrialLogPage.h>
#include <export/UMyPopupmenu.h>
#include <texts/Texts.h>

#include <vcl/ExtDlgs.h>

#include <QAccessible>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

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

QString Describe(QWidget *w)
{
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), w->accessibleName());
}

QString NameOf(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// What Tab visits from start on, until it comes back (at most limit).
QList<QWidget *> TabChain(QWidget *start, int limit = 40)
{
    QList<QWidget *> chain;
    start->setFocus(Qt::TabFocusReason);
    QWidget *w = QApplication::focusWidget();
    for (int i = 0; i < limit && w; ++i) {
        chain << w;
        QTest::keyClick(w, Qt::Key_Tab);
        w = QApplication::focusWidget();
        if (w == chain.front())
            break;
    }
    return chain;
}

QStringList Names(const QList<QWidget *> &widgets)
{
    QStringList out;
    // The element box's name is its item; its text field carries the label's.
    for (QWidget *w : widgets)
        out << (w->accessibleName().isEmpty() ? NameOf(w) : w->accessibleName());
    return out;
}

QByteArray Digest(const QImage &image)
{
    return QCryptographicHash::hash(
               QByteArrayView(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()),
               QCryptographicHash::Sha256)
        .toHex();
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void init() { fx.SetUp(); }
    void cleanup() { fx.TearDown(); }

    void everyFocusableWidgetIsNamed();
    void labelsAreTiedToTheirControls();
    void theoryPictureIsDescribed();

    void describePlot_data();
    void describePlot();
    void plotDescriptionsFollowTheRuns_data();
    void plotDescriptionsFollowTheRuns();
    void descriptionBeforeAnyRun();

    void tabChainOfEachPage_data();
    void tabChainOfEachPage();
    void returnPressesTheFocusedButton_data();
    void returnPressesTheFocusedButton();
    void menuKeysOpenThePictureMenu_data();
    void menuKeysOpenThePictureMenu();
    void pictureKeysActOnTheFocusedPicture();
    void ctrlTabSwitchesPages();
    void escapeClosesTheBoxes();
    void focusRingLiesBesideThePicture();
    void widgetsFollowThePalette();

private:
    WindowFixture fx;
};

void TestAccessibility::everyFocusableWidgetIsNamed()
{
    TForm1 &f = *fx.form;
    TWindowDriver &drv = *fx.window;
    fx.ShowCalculator();
    f.TrialLog()->Build();
    QStringList unnamed;
    for (QWidget *w : f.findChildren<QWidget *>()) {
        if (w->focusPolicy() == Qt::NoFocus || kQtInternal.count(QString::fromLatin1(w->metaObject()->className())))
            continue;
        if (w->parentWidget() && kQtInternal.count(QString::fromLatin1(w->parentWidget()->metaObject()->className())))
            continue;
        if (NameOf(w).trimmed().isEmpty())
            unnamed << Describe(w);
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    // Named as the labels read.
    QCOMPARE(NameOf(drv.KeyTarget(Field::Energy)), QString("Energie in eV"));
    QCOMPARE(NameOf(drv.KeyTarget(Field::Range)), QString("xmax in pm"));
    QCOMPARE(NameOf(drv.KeyTarget(Field::Psi0)), QString("Psi"));
    QCOMPARE(NameOf(drv.KeyTarget(Field::Dpsi0)), QString("Psi'"));
    QCOMPARE(NameOf(drv.KeyTarget(Field::Wmax)), QString("Wmax in %"));
    QCOMPARE(NameOf(drv.KeyTarget(Field::Steps)), QString("Schrittzahl"));
    QCOMPARE(NameOf(&drv.WPlot()), QString("Diagramm W(r)"));
    QCOMPARE(NameOf(&drv.PsiPlot()), QString("Diagramm Psi(r)"));
    QCOMPARE(NameOf(f.TrialLog()->Table()), QString("Protokoll"));
    QCOMPARE(NameOf(f.Memo1), QString("Lizenztext"));
    QCOMPARE(QAccessible::queryAccessibleInterface(&drv.WPlot())->role(), QAccessible::Graphic);
    QCOMPARE(QAccessible::queryAccessibleInterface(f.TextImage)->role(), QAccessible::Graphic);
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
    for (const auto &[control, label] : labelled) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
        QVERIFY(iface);
        QStringList labels;
        for (const auto &[other, relation] : iface->relations(QAccessible::Label))
            labels << other->text(QAccessible::Name);
        QVERIFY2(labels.contains(label), qPrintable(Describe(control) + QStringLiteral(": ") + labels.join('|')));
    }
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(f.ComboBox1);
    QCOMPARE(box->text(QAccessible::Value), QString("H"));
}

void TestAccessibility::theoryPictureIsDescribed()
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(fx.form->TextImage);
    QCOMPARE(iface->text(QAccessible::Name), QString("Numerische Lösung der Schrödingergleichung beim Wasserstoff"));
    const QString d = iface->text(QAccessible::Description);
    QVERIFY(d.contains(QStringLiteral("Kugelschale")));
    QVERIFY(d.contains(QStringLiteral("Energieeigenwerte herauszuprobieren")));
}

// The text alone, from hand-made analyses.
void TestAccessibility::describePlot_data()
{
    QTest::addColumn<int>("quantity");
    QTest::addColumn<int>("maxima");
    QTest::addColumn<int>("ending");
    QTest::addColumn<int>("earlier");
    QTest::addColumn<QString>("expected");
    const QString head = QStringLiteral("He +:  -13,6 eV. r von 0 bis 200 pm. ");
    QTest::newRow("W, no maximum, runs away down")
        << 0 << 0 << int(solver::TEnding::RunsAwayDown) << 0
        << head + QStringLiteral("Kein Maximum. 2 Knoten. Die Kurve läuft weg (-).");
    QTest::newRow("W, one maximum")
        << 0 << 1 << int(solver::TEnding::Decays) << 1
        << head + QStringLiteral("1 Maximum: 10 pm. 2 Knoten. Die Kurve klingt ab. 1 frühere Kurve ist grau dahinter "
                                 "gezeichnet.");
    QTest::newRow("W, five maxima, all named")
        << 0 << 5 << int(solver::TEnding::RunsAwayUp) << 0
        << head + QStringLiteral("5 Maxima: 10 pm; 20 pm; 30 pm; 40 pm; 50 pm. 2 Knoten. Die Kurve läuft weg (+).");
    QTest::newRow("W, 250 maxima, the first five")
        << 0 << 250 << int(solver::TEnding::Decays) << 5
        << head + QStringLiteral("250 Maxima, die ersten 5: 10 pm; 20 pm; 30 pm; 40 pm; 50 pm. 2 Knoten. Die Kurve "
                                 "klingt ab. 5 frühere Kurven sind grau dahinter gezeichnet.");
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
    solver::RunAnalysis a;
    a.nodes = 2;
    a.ending = static_cast<solver::TEnding>(ending);
    a.maximaCount = maxima;
    for (int i = 0; i < std::min(maxima, 20); ++i)
        a.maximaPm.push_back(10.0L * (i + 1));
    a.psiMaximaCount = maxima;
    for (int i = 0; i < std::min(maxima, 20); ++i)
        a.psiMaximaPm.push_back(1.5L * (i + 1));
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
    QTest::newRow("1s") << "-13,6057"
                        << "H:  -13,6057 eV. r von 0 bis 390 pm. 1 Maximum: 52,92 pm. 0 Knoten. Die Kurve klingt ab."
                        << "H:  -13,6057 eV. r von 0 bis 390 pm. Kein Maximum. 0 Knoten. Die Kurve klingt ab.";
    QTest::newRow("2s") << "-3,4014"
                        << "H:  -3,4014 eV. r von 0 bis 1040 pm. 2 Maxima: 40,42 pm; 277,1 pm. 1 Knoten. Die Kurve "
                           "klingt ab."
                        << "H:  -3,4014 eV. r von 0 bis 1040 pm. Kein Maximum. 1 Knoten. Die Kurve klingt ab.";
    QTest::newRow("3s") << "-1,5117"
                        << "H:  -1,5117 eV. r von 0 bis 2080 pm. 3 Maxima: 39,17 pm; 221,5 pm; 691,9 pm. 2 Knoten. "
                           "Die Kurve klingt ab."
                        << "H:  -1,5117 eV. r von 0 bis 2080 pm. 1 Maximum: 606,9 pm. 2 Knoten. Die Kurve klingt ab.";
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
    fx.AutomaticThenManual(0, energy);
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    const QString wText = QAccessible::queryAccessibleInterface(&drv.WPlot())->text(QAccessible::Description);
    const QString psiText = QAccessible::queryAccessibleInterface(&drv.PsiPlot())->text(QAccessible::Description);
    QCOMPARE(wText, w);
    QCOMPARE(psiText, psi);
    // One source with the Protokoll.
    const solver::RunAnalysis &a = f.Model().Log().Entries().back().analysis;
    QVERIFY(wText.contains(QStringLiteral("%1 Knoten").arg(a.nodes)));
    QVERIFY(wText.endsWith(QStringLiteral("Die Kurve %1.").arg(texts::EndingName(a.ending))));

    // The Wmax edit redraws: same run, same text. The switch of the
    // Protokoll counts the grey curves drawn: none before a second run.
    drv.SetWmax(50);
    QCOMPARE(QAccessible::queryAccessibleInterface(&drv.WPlot())->text(QAccessible::Description), wText);
    f.TrialLog()->EarlierCurvesBox()->click();
    QCOMPARE(QAccessible::queryAccessibleInterface(&drv.WPlot())->text(QAccessible::Description), wText);
    drv.TypeEnergy(QStringLiteral("-14"));
    drv.PressAutomatic();
    auto text = [&](TFunction *plot) { return QAccessible::queryAccessibleInterface(plot)->text(QAccessible::Description); };
    QVERIFY2(text(&drv.WPlot()).endsWith(QStringLiteral("1 frühere Kurve ist grau dahinter gezeichnet.")),
             qPrintable(text(&drv.WPlot())));
    QCheckBox *exact = f.Evaluation()->ExactSolutionBox();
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
    QCOMPARE(text(), QString("Noch nichts gezeichnet."));
    drv.ChooseMode(1); // draws both with the start samples
    QCOMPARE(text(), QString("H:  -13,6057 eV. Noch keine Rechnung."));
}

// Tab from the page's tabs, round to them again. Hidden controls (the
// parameter panel before the first run) are skipped.
void TestAccessibility::tabChainOfEachPage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("afterRun");
    QTest::addColumn<QStringList>("chain");
    QTest::newRow("Theorie") << "Theorie" << false
                             << QStringList{"Theorie", "beenden", "Theorie",
                                            "Numerische Lösung der Schrödingergleichung beim Wasserstoff"};
    QTest::newRow("Berechnung at start")
        << "Berechnung" << false
        << QStringList{"Berechnung", "Energie in eV", "W(r)", "automatisch", "beenden", "Element", "Diagramm W(r)",
                       "Diagramm Psi(r)"}; // both plots show until the first run or switch
    QTest::newRow("Berechnung after automatisch")
        << "Berechnung" << true
        << QStringList{"Berechnung", "Psi",   "Psi'",      "xmax in pm",  "manuell", "Wmax in %",   "Schrittzahl",
                       "Energie in eV", "W(r)", "automatisch", "beenden", "Element", "Diagramm W(r)"};
    QTest::newRow("Protokoll") << "Protokoll" << false
                               << QStringList{"Protokoll", "Protokoll", "Übernehmen", "Protokoll leeren",
                                              "Als CSV speichern …", "Frühere Kurven anzeigen"};
    QTest::newRow("Auswertung") << "Auswertung" << false
                                << QStringList{"Auswertung", "Element der Auswertung", "Energieleiter H",
                                               "Vergleich der Elemente", "Eingegrenzte Eigenwerte",
                                               "Exakte Werte zeigen", "Exakte Lösung zeigen"}; // no study yet: its table is no stop
    QTest::newRow("Lizenz") << "Lizenz" << false << QStringList{"Lizenz", "Lizenztext", "beenden"};
}

void TestAccessibility::tabChainOfEachPage()
{
    QFETCH(QString, page);
    QFETCH(bool, afterRun);
    QFETCH(QStringList, chain);
    TForm1 &f = *fx.form;
    if (afterRun)
        fx.AutomaticThenManual(0, QStringLiteral("-13,6057"));
    vcl::TTabSheet *sheet = nullptr;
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
    const Qt::KeyboardModifiers mods = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(f.Button1, static_cast<Qt::Key>(key), mods);
    QCOMPARE(f.Model().Log().Entries().size(), std::size_t{1});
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
    f.Evaluation()->Build();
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
        QVERIFY2(entries.startsWith(QStringLiteral("Bild speichern")), qPrintable(entries.join('|')));
        QCOMPARE(entries.contains(QStringLiteral("Werte speichern …")), picture == &drv.WPlot());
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
    vcl::SetSaveDialogResponder([&](const vcl::TSaveDialogRequest &r) -> std::optional<QString> {
        proposed = r.fileName;
        return dir.filePath(QStringLiteral("psi.png"));
    });
    drv.OpenCalculator();
    drv.PsiPlot().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&drv.PsiPlot(), Qt::Key_S, Qt::ControlModifier);
    vcl::SetSaveDialogResponder(nullptr);
    QCOMPARE(proposed, QString("Psi"));
    const QImage saved(dir.filePath(QStringLiteral("psi.png")));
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
    for (int i = 1; i <= n; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), i % n);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tabs));
    }
    // From inside a text, too, and back.
    f.PageControl1->SetActivePage(f.TabSheet3);
    f.Memo1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.Memo1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.PageControl1->ActivePage(), f.PageControl1->Pages(n - 2));
    QCOMPARE(f.Memo1->toPlainText().contains(QLatin1Char('\t')), false);
}

// The real boxes, not the test's responder: Escape is "Nein" and closes
// the error box.
void TestAccessibility::escapeClosesTheBoxes()
{
    vcl::SetBoxResponder(nullptr);
    QTimer escape;
    int pressed = 0;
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
    QCOMPARE(pressed, 2);
}

// The ring's pixels lie outside the picture; the picture stays as drawn.
void TestAccessibility::focusRingLiesBesideThePicture()
{
    TForm1 &f = *fx.form;
    TWindowDriver &drv = *fx.window;
    fx.AutomaticThenManual(0, QStringLiteral("-13,6057"));
    drv.OpenCalculator();
    const QByteArray before = Digest(drv.WPlot().Bitmap());
    const TFocusRing *ring = f.Accessibility()->FocusRing();
    QVERIFY(!ring->isVisible());
    drv.WPlot().setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(ring->isVisible());
    const QRect picture(drv.WPlot().mapTo(&f, QPoint(0, 0)), drv.WPlot().size());
    QCOMPARE(ring->Around(), picture.intersected(f.rect()));
    QVERIFY(!ring->mask().intersects(picture.translated(-ring->pos())));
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
    const QPalette saved = QApplication::palette();
    QPalette dark(QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Base, QColor(20, 20, 20));
    QApplication::setPalette(dark);
    QApplication::processEvents();
    QCOMPARE(f.LabeledEdit4->palette().color(QPalette::Text), QColor(Qt::white));
    QCOMPARE(f.Label4->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(f.Memo1->palette().color(QPalette::Base), QColor(20, 20, 20));
    QApplication::setPalette(saved);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
