/*
 * Checks the main window as a user meets it: its state at start, hints, tab order, layout,
 * closing, message boxes, the picture menu, and whether texts and the theory picture suit the
 * screen. Each test works on the form and the driver that the fixture sets up before it and tears
 * down after it. Dialogs are mostly answered by responders, which record the request and return a
 * prepared answer, so these tests do not block on a modal window. Where the real message box is
 * wanted, the responder is taken out and a queued timer presses the key. Tests that need fixed
 * sizes first take the window out of its maximized state.
 */
#include "WindowFixture.h"

#include <vcl/ExtDlgs.h>
#include <export/SaveFileName.h>
#include <export/UMyPopupmenu.h>

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

// The fixture is renewed around each data row, so a test may close the window, resize it or hide a
// plot without putting it back.
class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { fx.SetUp(); }
    void cleanup() { fx.TearDown(); }
    void startUpState();
    void hints();
    void tabOrder();
    void layoutFollowsResize_data();
    void layoutFollowsResize();
    void closeAsks_data();
    void closeAsks();
    void confirmationBox_data();
    void confirmationBox();
    void errorBoxText_data();
    void errorBoxText();
    void pictureMenuAtThePointer_data();
    void pictureMenuAtThePointer();
    void theoryPictureForTheScreen();
    void textsFitTheWindow();

private:
    WindowFixture fx;
};

// Reads the window before any page is opened or button clicked; the numbers are the layout and the
// defaults other tests build on.
void TestWindow::startUpState()
{
    TForm1 &f = *fx.form;
    const TWindowDriver &w = *fx.window;
    QCOMPARE(f.Caption(), QString("Numerische Lösung der Schrödingergleichung für wasserstoffähnliche Elemente"));
    QCOMPARE(f.PageControl1->ActivePage(), f.TabSheet1);
    QCOMPARE(f.PageControl1->TabBar()->tabText(0), QString("Theorie"));
    QCOMPARE(f.PageControl1->TabBar()->tabText(1), QString("Berechnung"));
    QCOMPARE(f.PageControl1->TabBar()->tabText(2), QString("Protokoll"));
    QCOMPARE(f.PageControl1->TabBar()->tabText(3), QString("Auswertung"));
    QCOMPARE(f.PageControl1->TabBar()->tabText(4), QString("Lizenz"));
    QCOMPARE(f.PageControl1->PageCount(), 5);
    // The window state is a set of flags, so the maximized bit is tested instead of comparing the
    // whole value.
    QVERIFY(f.windowState() & Qt::WindowMaximized);
    QVERIFY(!w.PanelShown());
    QVERIFY(f.Panel2->Visible());
    QCOMPARE(w.Energy(), QString("-13,6057"));
    QCOMPARE(w.NuclearCharge(), 1);
    QCOMPARE(w.ElementName(), QString("H"));
    // No row of the element list is selected at start, although the name shown is already H.
    QCOMPARE(w.ElementIndex(), -1);
    QCOMPARE(w.Mode(), 0);
    QCOMPARE(w.WmaxText(), QString("11"));
    QCOMPARE(w.FieldText(TWindowDriver::Field::Steps), QString("100000"));
    QCOMPARE(f.Wmax()->MinValue(), 1);
    QCOMPARE(f.Wmax()->MaxValue(), 100);
    QCOMPARE(f.Steps()->MinValue(), 100);
    QCOMPARE(f.Steps()->MaxValue(), 1000000);
    QCOMPARE(f.Wmax()->geometry().topLeft(), QPoint(5, 62));
    QCOMPARE(f.Steps()->geometry().topLeft(), QPoint(5, 134));
    QCOMPARE(f.Wmax()->Width(), 107);
    for (const QString &text : {w.Range(), w.Psi0(), w.Dpsi0()})
        QVERIFY(text.isEmpty());
    QCOMPARE(f.LabeledEdit1->EditLabel()->text(), QString("xmax in pm:"));
    QCOMPARE(f.LabeledEdit4->EditLabel()->text(), QString("Energie in eV:"));
    // QRect::right() is the last pixel inside, so 1 is added to get the edge, then the gap of 10.
    // A label whose last pixel is 89 ends at 90 and puts the field at 100.
    QCOMPARE(f.LabeledEdit4->EditLabel()->geometry().right() + 1 + 10, f.LabeledEdit4->Left());
    // This label stands above its field, not to the left of it as the energy's does.
    QVERIFY(f.LabeledEdit2->EditLabel()->geometry().bottom() < f.LabeledEdit2->Top());
    // Twelve parts mean eleven line breaks; a line break at the end would count as one more, empty
    // part.
    QCOMPARE(f.Memo1->toPlainText().split('\n').size(), 12);
    QCOMPARE(f.TextImage->Bitmap().size(), QSize(687, 785));
    // The stored pixels are the asset's, format and all.
    QCOMPARE(f.TextImage->Bitmap(), QImage(QStringLiteral(ASSETS_DIR "/theory.png")));
    QCOMPARE(f.TextImage->Name(), QString("TextImage"));

    // The plots: right of Panel1, as high as it, to the page's right edge;
    // both still visible, nothing drawn.
    TFunction *p = &w.WPlot();
    TFunction *q = &w.PsiPlot();
    QCOMPARE(p->Name(), QString("Wahrscheinlichkeit"));
    QCOMPARE(q->Name(), QString("Psi"));
    QCOMPARE(p->parentWidget(), f.TabSheet2);
    QCOMPARE(p->geometry(), QRect(113, 0, f.TabSheet2->Width() - 113, f.Panel1->Height()));
    // Both plots lie on the same spot, so one covers the other. Tests that need the W plot on top
    // hide the Psi plot first.
    QCOMPARE(q->geometry(), p->geometry());
    QVERIFY(p->Visible() && q->Visible());
    QCOMPARE(WindowFixture::Draws(fx.probabilityCalls), 0);
    // Panel1 leaves 65 pixels at the bottom for Panel2: on a page 700 high it is 635 high, and
    // Panel2 begins at 635.
    QCOMPARE(f.Panel1->Height(), f.TabSheet2->Height() - 65);
    QCOMPARE(f.Panel2->Top(), f.Panel1->Height());
    QCOMPARE(f.Panel2->Width(), f.TabSheet2->Width());
}

void TestWindow::hints()
{
    TForm1 &f = *fx.form;
    const QList<QPair<QWidget *, QString>> shown{
        {f.Button2, "beendet das Programm"},
        {f.Button4, "beendet das Programm"},
        {f.Button5, "beendet das Programm"},
        {f.Button1, "Anfangswerte nach Bohr, xmax, ymax, Schrittzahl aus Erfahrung"},
        {f.Button3, "alle eingetragenen Werte werden benutzt"},
        {f.LabeledEdit1, "maximaler x-Wert im Display"},
        {f.LabeledEdit2, "Anfangswert Psi"},
        {f.LabeledEdit3, "Anfangswert Psi'"},
        {f.LabeledEdit4, "vermuteter Energieeigenwert"},
        {f.RadioGroup1, "Aufenthaltswahrscheinlichkeit / Wellenfunktion"},
        {f.ComboBox1, "wasserstoffähnliche Elemente"},
        {f.Wmax(), "maximale Höhe"},
        {f.Steps(), "Schrittanzahl"},
        {f.TabSheet1, "Theorie hinter der numerischen Lösung"},
        {f.TabSheet2, "Berechnungen"},
    };
    for (const auto &[w, hint] : shown)
        QCOMPARE(w->toolTip(), hint);
    // The later pages carry no hint of their own; where there is one, it sits on the tab, whose
    // index counts from 0.
    QVERIFY(f.TabSheet3->toolTip().isEmpty());
    QVERIFY(f.PageControl1->TabBar()->tabToolTip(4).isEmpty());
    QCOMPARE(f.PageControl1->TabBar()->tabToolTip(2), QString("Protokoll der Versuche"));
    QCOMPARE(f.PageControl1->TabBar()->tabToolTip(3), QString("Energieleiter, exakte Werte, Konvergenz"));
    QVERIFY(f.Panel1->toolTip().isEmpty());
}

void TestWindow::tabOrder()
{
    TForm1 &f = *fx.form;
    fx.ShowCalculator();
    // The order wanted within each panel. The radio group is represented by its first button,
    // since that is what takes the focus.
    const QList<QWidget *> panel1{f.LabeledEdit2, f.LabeledEdit3, f.LabeledEdit1, f.Button3, f.Wmax(), f.Steps()};
    const QList<QWidget *> panel2{f.LabeledEdit4, f.RadioGroup1->Button(0), f.Button1, f.Button4, f.ComboBox1};
    // Finds where Tab would go from w. It starts at the focus proxy, because a composite field
    // hands the focus to an inner widget, then walks Qt's circular focus chain past widgets that
    // refuse Tab, are hidden or only pass the focus on.
    auto next = [](QWidget *w) {
        QWidget *n = w->focusProxy() ? w->focusProxy() : w;
        do
            n = n->nextInFocusChain();
        while (!(n->focusPolicy() & Qt::TabFocus) || !n->isVisibleTo(n->window()) || n->focusProxy());
        return n;
    };
    // The expected widget is resolved through its proxy too, otherwise a composite field would
    // never equal what next returns.
    auto target = [](QWidget *w) { return w->focusProxy() ? w->focusProxy() : w; };
    // Compares neighbours inside one panel only; the step from the first panel to the second is
    // not checked.
    for (const auto &chain : {panel1, panel2})
        for (int i = 0; i + 1 < chain.size(); ++i)
            QCOMPARE(next(chain[i]), target(chain[i + 1]));
}

void TestWindow::layoutFollowsResize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("smaller") << QSize(700, 500);
    QTest::newRow("larger") << QSize(1600, 1000);
}

void TestWindow::layoutFollowsResize()
{
    QFETCH(QSize, size);
    TForm1 &f = *fx.form;
    // The window starts maximized, and it has to be in the normal state for the bounds set next to
    // apply.
    f.setWindowState(Qt::WindowNoState);
    f.SetBoundsNow(0, 0, size.width(), size.height());
    // Resize events must have been handled before the children's places are read.
    QApplication::processEvents();
    vcl::TTabSheet *sheet = f.TabSheet2;
    QCOMPARE(f.Panel1->Height(), sheet->Height() - 65);
    QCOMPARE(f.Panel2->Top(), f.Panel1->Height());
    QCOMPARE(f.Panel2->Width(), sheet->Width());
    for (TFunction *p : {&fx.window->WPlot(), &fx.window->PsiPlot()}) {
        QCOMPARE(p->Height(), f.Panel1->Height());
        QCOMPARE(p->Left() + p->Width(), sheet->Width());
        QCOMPARE(p->geometry().topLeft(), QPoint(113, 0));
    }
    QVERIFY(fx.window->WPlot().Bitmap().size() != fx.window->WPlot().size()); // keeps its first size
}

// Four ways to close, each answered with yes and with no, give eight rows. The answer is stored as
// an int and cast back in closeAsks.
void TestWindow::closeAsks_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    for (const char *how : {"theory", "calculator", "licence", "closeBox"}) {
        QTest::addRow("%s_yes", how) << how << int(vcl::mrYes) << true;
        QTest::addRow("%s_no", how) << how << int(vcl::mrNo) << false;
    }
}

void TestWindow::closeAsks()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    TForm1 &f = *fx.form;
    TWindowDriver &w = *fx.window;
    // Has to be set before the click, because the question is answered while the click is still
    // being handled.
    fx.confirmAnswer = static_cast<vcl::TModalResult>(answer);
    // The beep counter runs on through the whole program, so only its increase is compared.
    const int beeps = vcl::BeepCount();
    if (how == "theory")
        w.ClickQuit(TWindowDriver::Page::Theory);
    else if (how == "calculator")
        w.ClickQuit(TWindowDriver::Page::Calculator);
    else if (how == "licence")
        w.ClickQuit(TWindowDriver::Page::Licence);
    else
        f.close();
    QCOMPARE(vcl::BeepCount(), beeps + 1);
    // One box exactly: a quit button must not ask once itself and a second time when the window
    // closes.
    QCOMPARE(fx.boxes.size(), qsizetype{1});
    QCOMPARE(fx.boxes[0].kind, vcl::TBoxKind::Confirmation);
    QCOMPARE(fx.boxes[0].caption, QString("Bestätigen"));
    QCOMPARE(fx.boxes[0].text, QString("Programm beenden?"));
    // With "no" the window has to stay open, and in either case the energy field keeps its text.
    QCOMPARE(f.isVisible(), !closes);
    QCOMPARE(w.Energy(), QString("-13,6057"));
}

void TestWindow::confirmationBox_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("yes");
    QTest::newRow("enterTakesTheDefaultJa") << int(Qt::Key_Return) << true;
    QTest::newRow("escapeIsNein") << int(Qt::Key_Escape) << false;
}

// The real box, answered by a key once it is up.
void TestWindow::confirmationBox()
{
    QFETCH(int, key);
    QFETCH(bool, yes);
    // Without a responder the real message box comes up and waits for input.
    vcl::SetBoxResponder(nullptr);
    QStringList buttons;
    QString caption, defaultButton;
    // Queued before Confirm is called, because Confirm does not return until the box is closed.
    // The timer fires inside the box's own event loop, when the box is already the active modal
    // widget.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        caption = box->windowTitle();
        for (QAbstractButton *b : box->buttons())
            buttons << b->text();
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        QCOMPARE(box->icon(), QMessageBox::Question);
        // The key closes the box and lets Confirm return, so everything about the box has to be
        // read before this.
        QTest::keyClick(box, static_cast<Qt::Key>(key));
    });
    QCOMPARE(vcl::Confirm(QStringLiteral("Programm beenden?")), yes);
    QCOMPARE(caption, QString("Bestätigen"));
    // The order of the buttons depends on the platform's style, so they are compared sorted. The &
    // marks the letter for the keyboard.
    buttons.sort();
    QCOMPARE(buttons, QStringList({"&Ja", "&Nein"}));
    QCOMPARE(defaultButton, QString("&Ja"));
}

// A full stop is added only where the message ends in none of blank, full stop or exclamation
// mark; blanks at either end are kept.
void TestWindow::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ownMessageEndsInBlank") << " unmöglicher Wert! " << " unmöglicher Wert! ";
    QTest::newRow("platformTextGetsDot") << "Gleitkommaüberlauf" << "Gleitkommaüberlauf.";
    QTest::newRow("endsInDot") << "Fertig." << "Fertig.";
    QTest::newRow("endsInBang") << "Halt!" << "Halt!";
}

// Any handler's error ends it in the error box, captioned with the
// program's name, and the program goes on.
void TestWindow::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    // The exception must not leave Dispatch; if it did, the test would end here instead of
    // reaching the checks.
    vcl::TApplication::Dispatch([&] { throw rtl::Exception(message.toStdString()); });
    QCOMPARE(fx.Errors(), QStringList{shown});
    QCOMPARE(fx.boxes[0].caption, QString("tst_window"));
    // The mark that a handler is running has to be cleared on the error path as well.
    QVERIFY(!vcl::TApplication::InHandler());
}

// The menu opens whenever the right button is among those held during the press, even if the left
// one is the button just pressed. Three pictures with three button cases give nine rows.
void TestWindow::pictureMenuAtThePointer_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("buttons"); // held during the press
    QTest::addColumn<int>("button");  // the one pressed
    QTest::addColumn<bool>("opens");
    for (const char *p : {"TextImage", "Psi", "Wahrscheinlichkeit"}) {
        QTest::addRow("%s_right", p) << p << int(Qt::RightButton) << int(Qt::RightButton) << true;
        QTest::addRow("%s_leftWhileRightHeld", p) << p << int(Qt::LeftButton | Qt::RightButton) << int(Qt::LeftButton) << true;
        QTest::addRow("%s_leftAlone", p) << p << int(Qt::LeftButton) << int(Qt::LeftButton) << false;
    }
}

// The menu opens where the pointer is and saves under the picture's name.
void TestWindow::pictureMenuAtThePointer()
{
    QFETCH(QString, picture);
    QFETCH(int, buttons);
    QFETCH(int, button);
    QFETCH(bool, opens);
    TForm1 &f = *fx.form;
    vcl::TImage *image = f.TextImage;
    if (picture != "TextImage") {
        TWindowDriver &w = *fx.window;
        w.OpenCalculator();
        // The Psi plot lies over the W plot and is hidden to bring the W plot to the front.
        if (picture == "Wahrscheinlichkeit")
            w.PsiPlot().Hide();
        // The cast gives both branches of the conditional a common pointer type.
        image = picture == "Psi" ? static_cast<vcl::TImage *>(&w.PsiPlot()) : &w.WPlot();
    }
    QApplication::processEvents();
    const QPoint at(200, 100);
    // Built by hand so that the pressed button and the held buttons can differ. sendEvent delivers
    // it at once, so the menu can be checked on the next line.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(image->mapToGlobal(at)),
                      static_cast<Qt::MouseButton>(button), Qt::MouseButtons(buttons), Qt::NoModifier);
    QApplication::sendEvent(image, &press);
    TMyPopupmenu *menu = f.Menu();
    QCOMPARE(menu->isVisible(), opens);
    if (!opens)
        return;
    QCOMPARE(menu->pos(), image->mapToGlobal(at));
    menu->hide();

    // The save entry works inside the program folder, so it is pointed at a temporary one for the
    // time of the click.
    QTemporaryDir dir;
    SetProgramFolder(dir.path());
    QString offered;
    // Returning nullopt cancels the dialog: the offered name is recorded and no file is written.
    vcl::SetSaveDialogResponder([&](const vcl::TSaveDialogRequest &r) -> std::optional<QString> {
        offered = r.fileName;
        return std::nullopt;
    });
    menu->Items()[0]->Click();
    // The responder refers to the local variable offered and therefore has to go before the
    // function returns.
    vcl::SetSaveDialogResponder(nullptr);
    SetProgramFolder(QString());
    QCOMPARE(offered, picture);
}

// The finer theory picture is decoded only where it is shown: on a scaled
// screen (ctest runs this once more under QT_SCALE_FACTOR=2), not on a
// plain one, however often the page is painted.
void TestWindow::theoryPictureForTheScreen()
{
    TForm1 &f = *fx.form;
    QCOMPARE(f.PageControl1->ActivePage(), f.TabSheet1);
    // Painting needs a window that is on the screen, and which picture is decoded depends on that
    // screen's pixel ratio.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.TextImage->repaint();
    QApplication::processEvents();
    // The stored picture keeps its own size at every scale; only the one for display changes.
    QCOMPARE(f.TextImage->Bitmap().size(), QSize(687, 785));
    // Makes sure the run under a scale factor of 2 really is scaled; otherwise it would fall into
    // the plain branch below and prove nothing about the finer picture.
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QStringLiteral("2"))
        QCOMPARE(f.TextImage->devicePixelRatioF(), 2.0);
    if (f.TextImage->devicePixelRatioF() >= 2) {
        // Twice 687 by 785.
        QCOMPARE(f.TextImage->Display().size(), QSize(1374, 1570));
        QCOMPARE(f.TextImage->Display(), QImage(QStringLiteral(":/theory@2x.png")));
        // The grabbed image is measured in device pixels, so it can be compared with the finer
        // picture pixel by pixel.
        const QImage shown = f.TextImage->grab().toImage();
        QCOMPARE(shown.size(), QSize(1374, 1570));
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
                 f.TextImage->Display().convertToFormat(QImage::Format_RGB32));
    } else if (f.TextImage->devicePixelRatioF() > 1) {
        // A factor between: the finer picture fitted to the screen's pixels.
        const qreal dpr = f.TextImage->devicePixelRatioF();
        // At a ratio of 1.5, for example, 1030.5 by 1177.5 rounds to 1031 by 1178.
        QCOMPARE(f.TextImage->Display().size(), QSize(qRound(687 * dpr), qRound(785 * dpr)));
    } else {
        // On a plain screen no second picture is held at all.
        QVERIFY(f.TextImage->Display().isNull());
    }
}

// At 1024 x 768 every label, button and box of every page shows its whole
// text inside the window, in either language (a second run in English).
void TestWindow::textsFitTheWindow()
{
    TForm1 &f = *fx.form;
    f.setWindowState(Qt::WindowNoState);
    f.SetBoundsNow(0, 0, 1024, 768);
    // Widgets in a hidden panel would be passed over by the visibility test below, so Panel1 is
    // shown first.
    f.Panel1->Show();
    QStringList cut;
    int checked = 0;
    for (int i = 0; i < f.PageControl1->PageCount(); ++i) {
        // Widgets on a page that is not active count as invisible, so each page is brought to the
        // front before its children are examined.
        f.PageControl1->SetActivePage(f.PageControl1->Pages(i));
        QApplication::processEvents();
        for (QWidget *w : f.PageControl1->Pages(i)->findChildren<QWidget *>()) {
            if (!w->isVisible())
                continue;
            QString text;
            int room = w->width();
            int needs = 0;
            // Labels that wrap their words are left out, since their width says nothing about
            // whether the text fits. For the others the widest line decides.
            if (auto *label = qobject_cast<QLabel *>(w); label && !label->wordWrap() && !label->text().isEmpty()) {
                text = label->text();
                room = label->contentsRect().width();
                for (const QString &line : text.split(QLatin1Char('\n')))
                    needs = std::max(needs, label->fontMetrics().horizontalAdvance(line));
            } else if (auto *box = qobject_cast<QCheckBox *>(w); box || qobject_cast<QRadioButton *>(w)) {
                text = static_cast<QAbstractButton *>(w)->text();
                // The size hint includes the box or circle beside the text, which the text's width
                // alone would leave out.
                needs = w->sizeHint().width();
            } else if (auto *button = qobject_cast<QPushButton *>(w); button && !button->text().isEmpty()) {
                text = button->text();
                // The text and a little room beside it on either side.
                needs = button->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 6;
            } else {
                continue;
            }
            ++checked;
            // The right edge in the window's coordinates, since a widget can have room enough and
            // still stick out of the window.
            const int right = w->mapTo(&f, QPoint(w->width(), 0)).x();
            // Misfits are collected instead of ending the test at the first, so one run lists them
            // together in the final message.
            if (needs > room || right > f.width())
                cut << QStringLiteral("%1: needs %2, has %3, ends at %4").arg(text).arg(needs).arg(room).arg(right);
        }
    }
    QVERIFY(checked > 20); // every page was looked at
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
