// Faults that careless use found: pasting nothing or deeply nested rich
// text, two rejecting spin edits, a held arrow under an error box. Driven
// by keys and clicks.
#include "WindowFixture.h"

#include <vcl/Application.h>
#include <vcl/PastedText.h>

#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTabBar>
#include <QToolButton>

namespace {
// A clipboard owner that went away: formats are listed, nothing comes.
class OfferWithoutData : public QMimeData {
public:
    QStringList formats() const override { return {"text/markdown", "text/html", "text/plain"}; }
    bool hasFormat(const QString &type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString &, QMetaType) const override { return {}; }
};

// An offer that notes which of its formats were fetched.
class WatchedOffer : public QMimeData {
public:
    mutable QStringList fetched;

protected:
    QVariant retrieveData(const QString &type, QMetaType asType) const override
    {
        fetched << type;
        return QMimeData::retrieveData(type, asType);
    }
};

// Qt's reader takes about 15 s over this.
QString NestedBold(int depth, const QString &inside)
{
    return QString(QStringLiteral("<b>")).repeated(depth) + inside + QString(QStringLiteral("</b>")).repeated(depth);
}
} // namespace

class TestRobust : public QObject {
    Q_OBJECT
private slots:
    void init() { fx.SetUp(); }
    void cleanup() { fx.TearDown(); }
    void pasteIntoLicence_data();
    void pasteIntoLicence();
    void pasteDeepHtml_data();
    void pasteDeepHtml();
    void htmlWithoutReader_data();
    void htmlWithoutReader();
    void twoRejectingEdits_data();
    void twoRejectingEdits();
    void errorInsideAnOpenErrorBox();
    void heldArrowUnderFailingRedraw_data();
    void heldArrowUnderFailingRedraw();

private:
    void ShowLicence();
    WindowFixture fx;
};

void TestRobust::ShowLicence()
{
    QTabBar *tabs = fx.form->PageControl1->TabBar();
    int licence = 0;
    while (licence < tabs->count() && tabs->tabText(licence) != "Lizenz")
        ++licence;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(licence).center());
}

void TestRobust::pasteIntoLicence_data()
{
    QTest::addColumn<int>("content"); // 0: empty, 1: plain text, 2: rich text only, 3: picture only,
                                      // 4: an empty Markdown offer, 5: formats offered but no data
    QTest::addColumn<QString>("inserted");
    QTest::newRow("emptyClipboard") << 0 << QString();
    QTest::newRow("plainText") << 1 << QString("Zeile");
    QTest::newRow("htmlAsPlainText") << 2 << QString("fett");
    QTest::newRow("pictureOnly") << 3 << QString();
    QTest::newRow("emptyMarkdown") << 4 << QString();
    QTest::newRow("offeredWithoutData") << 5 << QString();
}

void TestRobust::pasteIntoLicence()
{
    QFETCH(int, content);
    QFETCH(QString, inserted);
    TForm1 &f = *fx.form;
    ShowLicence();
    QVERIFY(f.Memo1->isVisible());
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (content > 0) {
        QMimeData *data = content == 5 ? new OfferWithoutData : new QMimeData;
        if (content == 1)
            data->setText(inserted);
        else if (content == 2)
            data->setHtml("<b>fett</b>");
        else if (content == 3)
            data->setImageData(QImage(4, 4, QImage::Format_RGB32));
        else if (content == 4)
            data->setData("text/markdown", QByteArray());
        clipboard->setMimeData(data);
    }
    const QString before = f.Memo1->toPlainText();
    QTest::mouseClick(f.Memo1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(f.Memo1->hasFocus());
    QTest::keyClick(f.Memo1, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(f.Memo1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.Memo1->toPlainText(), inserted + before);
    // Still editable.
    QTest::keyClicks(f.Memo1, "xy");
    QCOMPARE(f.Memo1->toPlainText(), inserted + "xy" + before);
    QVERIFY(fx.Errors().isEmpty());
}

void TestRobust::pasteDeepHtml_data()
{
    QTest::addColumn<QString>("text"); // the offer's plain text; none when null
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<bool>("htmlFetched"); // by the paste
    const QString deep = NestedBold(20000, QStringLiteral("tief &amp; fest"));
    QTest::newRow("deepWithText") << QString("tief") << deep << QString("tief") << false;
    QTest::newRow("deepOnly") << QString() << deep << QString("tief & fest") << true;
    QTest::newRow("emptyTextDeepHtml") << QString("") << deep << QString("tief & fest") << true;
    QTest::newRow("shallowOnly") << QString() << NestedBold(100, QStringLiteral("a<br>b")) << QString("a\nb") << true;
}

// The right-click menu asks whether it can paste before it opens, and a drag
// asks as it moves: the answer comes from the formats, fetching nothing.
// The paste takes the offer's own text, and deep HTML without Qt's reader.
void TestRobust::pasteDeepHtml()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QFETCH(QString, inserted);
    QFETCH(bool, htmlFetched);
    TForm1 &f = *fx.form;
    ShowLicence();
    QVERIFY(f.Memo1->isVisible());
    auto *offer = new WatchedOffer;
    if (!text.isNull())
        offer->setText(text);
    offer->setHtml(html);
    QGuiApplication::clipboard()->setMimeData(offer);
    QVERIFY(QGuiApplication::clipboard()->mimeData() == offer);

    QVERIFY(f.Memo1->canPaste());
    QCOMPARE(offer->fetched, QStringList());
    const QString before = f.Memo1->toPlainText();
    QTest::mouseClick(f.Memo1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(f.Memo1, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(f.Memo1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.Memo1->toPlainText(), inserted + before);
    QCOMPARE(offer->fetched.contains(QStringLiteral("text/html")), htmlFetched);
    QVERIFY(fx.Errors().isEmpty());
}

void TestRobust::htmlWithoutReader_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("depth"); // counted up to the reader's bound + 1
    QTest::addColumn<QString>("text");
    const int over = vcl::kMaxReadHtmlDepth + 1;
    QTest::newRow("plain") << "a  b\n c" << 0 << "a b c";
    QTest::newRow("nested") << "<p><b><i>x</i></b></p><p>y</p>" << 3 << "x\ny";
    QTest::newRow("voidAndSelfClosing") << "<div>a<br>b<img src=x><hr/><span/>c</div>" << 1 << "a\nbc";
    QTest::newRow("unclosedCounts") << "<ul><li>a<li>b</ul>" << 3 << "a\nb";
    QTest::newRow("quotedAngle") << "<a title=\"1>0\" href='x'>link</a>" << 1 << "link";
    QTest::newRow("commentAndDoctype") << "<!DOCTYPE html><!-- <b><b> -->t<?xml x?>" << 0 << "t";
    QTest::newRow("scriptAndStyle") << "<style>b{}</style><script>if(a<b)x()</script>s" << 0 << "s";
    QTest::newRow("entities") << "&lt;&amp;&gt;&quot;&#252;&#xFC;&nbsp;&bogus; & x" << 0
                              << QString::fromUtf8("<&>\"üü\u00a0&bogus; & x");
    QTest::newRow("unterminatedTag") << "a<b title=\"x" << 1 << "a";
    QTest::newRow("deep") << NestedBold(20000, "x") << over << "x";
    QTest::newRow("deepUnclosed") << QString("<b>").repeated(20000) << over << "";
}

// The linear pass used beyond the reader's bounds.
void TestRobust::htmlWithoutReader()
{
    QFETCH(QString, html);
    QFETCH(int, depth);
    QFETCH(QString, text);
    QCOMPARE(vcl::HtmlDepth(html, vcl::kMaxReadHtmlDepth), depth);
    QCOMPARE(vcl::TextWithoutTags(html), text);
}

void TestRobust::twoRejectingEdits_data()
{
    QTest::addColumn<bool>("backwards"); // leave the second edit with Shift+Tab
    QTest::newRow("clickSecond") << false;
    QTest::newRow("clickSecondThenShiftTab") << true;
}

// Both edits hold no integer; each exit check takes the focus back.
void TestRobust::twoRejectingEdits()
{
    QFETCH(bool, backwards);
    fx.ShowCalculator();
    TWindowDriver &w = *fx.window;
    using Field = TWindowDriver::Field;
    w.MouseClickAutomatic();
    QVERIFY(fx.Errors().isEmpty());
    // Typed text fires the change check; leave it as the program would
    // after the user answered its box.
    w.KeyTarget(Field::Steps)->setText(QString());
    w.MouseClickInto(Field::Wmax);
    w.PressKey(Field::Wmax, Qt::Key_A, Qt::ControlModifier);
    w.PressKey(Field::Wmax, Qt::Key_Backspace);
    QCOMPARE(fx.Errors(), QStringList{" unmöglicher Wert! "});
    fx.boxes.clear();
    w.MouseClickInto(Field::Steps);
    QTest::qWait(20);
    QCOMPARE(fx.Errors(), QStringList{" unmöglicher Wert! "});
    QCOMPARE(w.FocusedField(), Field::Wmax);
    if (backwards) {
        // Wmax is left once more: its own check refuses once more.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::qWait(20);
        QCOMPARE(fx.Errors(), QStringList(2, " unmöglicher Wert! "));
        QCOMPARE(w.FocusedField(), Field::Wmax);
    }
    // Single-edit behaviour is back: leaving Wmax again is refused again.
    fx.boxes.clear();
    w.PressKey(Field::Wmax, Qt::Key_Tab);
    QTest::qWait(20);
    QCOMPARE(fx.Errors(), QStringList{" unmöglicher Wert! "});
    QCOMPARE(w.FocusedField(), Field::Wmax);
    // A valid Wmax may be left; then Steps refuses on its own.
    fx.boxes.clear();
    QTest::keyClicks(w.KeyTarget(Field::Wmax), "11");
    w.MouseClickInto(Field::Steps);
    QCOMPARE(w.FocusedField(), Field::Steps);
    w.PressKey(Field::Steps, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::qWait(20);
    QCOMPARE(fx.Errors(), QStringList{" unmöglicher Wert! "});
    QCOMPARE(w.FocusedField(), Field::Steps);
    QCOMPARE(vcl::TModalScope::Open(), 0);
}

// A handler that the box's loop delivers (a timer, a queued call) raises
// while the user reads an error: no second box on top; after it, errors
// get their box again.
void TestRobust::errorInsideAnOpenErrorBox()
{
    QStringList shown;
    vcl::SetBoxResponder([&](const vcl::TBoxRequest &r) {
        shown << r.text;
        if (shown.size() == 1)
            vcl::TApplication::Dispatch([] { throw rtl::Exception("zweiter"); });
        return vcl::mrOk;
    });
    vcl::TApplication::Dispatch([] { throw rtl::Exception("erster"); });
    QCOMPARE(shown, QStringList{"erster."});
    vcl::TApplication::Dispatch([] { throw rtl::Exception("dritter"); });
    QCOMPARE(shown, (QStringList{"erster.", "dritter."}));
    QVERIFY(!vcl::TApplication::InHandler());
}

void TestRobust::heldArrowUnderFailingRedraw_data()
{
    QTest::addColumn<bool>("raises"); // else the handler asks a question
    QTest::addColumn<int>("readMs");  // how long the user looks at a box
    QTest::newRow("raisesAnsweredAtOnce") << true << 0;
    QTest::newRow("raisesReadForHalfASecond") << true << 500;
    QTest::newRow("asksAnsweredAtOnce") << false << 0;
    QTest::newRow("asksReadForHalfASecond") << false << 500;
}

// A change handler that fails (as a redraw after a failed run does) or
// opens a box, under an arrow held for a second.
void TestRobust::heldArrowUnderFailingRedraw()
{
    QFETCH(bool, raises);
    QFETCH(int, readMs);
    QWidget window;
    vcl::TSpinEdit edit(&window);
    edit.SetMinValue(0);
    edit.SetMaxValue(1000);
    edit.SetValue(10);
    bool failing = true;
    edit.OnChange = [&](QObject *) {
        if (!failing)
            return;
        if (raises)
            throw rtl::Exception("kaputt");
        vcl::Confirm("weiter?");
    };
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int boxes = 0;
    vcl::SetBoxResponder([&](const vcl::TBoxRequest &) {
        ++boxes;
        // The box's own loop keeps timers running while it is read.
        if (readMs)
            QTest::qWait(readMs);
        return vcl::mrOk;
    });
    vcl::TModalScope::ResetMostOpen();
    QToolButton *up = edit.UpButton();
    QTest::mousePress(up, Qt::LeftButton);
    QTest::qWait(1000);
    QTest::mouseRelease(up, Qt::LeftButton);
    QTest::qWait(300);
    QCOMPARE(boxes, 1);
    QCOMPARE(vcl::TModalScope::MostOpen(), 1);
    QCOMPARE(vcl::TModalScope::Open(), 0);
    // Pressed anew, the arrow repeats again.
    failing = false;
    const std::int32_t before = edit.Value();
    QTest::mousePress(up, Qt::LeftButton);
    QTest::qWait(700);
    QTest::mouseRelease(up, Qt::LeftButton);
    QVERIFY2(edit.Value() >= before + 3, qPrintable(edit.Text()));
    QCOMPARE(boxes, 1);
}

QTEST_MAIN(TestRobust)
#include "tst_robust.moc"
