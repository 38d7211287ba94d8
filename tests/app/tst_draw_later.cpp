// A plot drawn with DrawLater against one drawn with Draw at the same
// moment: whatever happens to the plot afterwards, its picture, once read,
// is the one Draw made then, and everything else (title, last mapped point,
// canvas state, a raised fault) is the same at once. And a plot that keeps
// what it found for one version of its samples draws a changed run as a
// fresh plot does.
#include <plots/UFunction.h>

#include <rtl/Math.h>
#include <rtl/SysUtils.h>

#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// A curve with many maxima and a smooth one.
void Fill(TFunction &f, int kind)
{
    const std::span<long double> v = f.WritableSamples();
    for (std::size_t i = 0; i < v.size(); ++i) {
        const long double x = static_cast<long double>(i) / static_cast<long double>(v.size());
        v[i] = kind == 0 ? 0.05L * std::sin(x * 3.14159L) : 0.05L * (1 + std::sin(x * 2000)) / 2 + 0.01L * x;
    }
}

struct Pair {
    QWidget parent;
    std::unique_ptr<TFunction> now, later;

    Pair()
    {
        now = std::make_unique<TFunction>(&parent, 0, 0, 300, 500);
        later = std::make_unique<TFunction>(&parent, 0, 0, 300, 500);
        for (TFunction *f : {now.get(), later.get()}) {
            f->SetCount(20000);
            Fill(*f, 1);
            f->SetWindow(-1e-11L, 2e-10L, -0.01L, 0.11L);
        }
    }
    void Both(const std::function<void(TFunction &)> &step)
    {
        step(*now);
        step(*later);
    }
};

bool SameCanvasState(TFunction &a, TFunction &b)
{
    const vcl::TPen &p = a.Canvas().Pen(), &q = b.Canvas().Pen();
    const vcl::TFont &f = a.Canvas().Font(), &g = b.Canvas().Font();
    return p.Color == q.Color && p.Width == q.Width && p.Style == q.Style && f.Size == g.Size && f.Style == g.Style &&
           f.Color == g.Color && a.Canvas().Brush().Color == b.Canvas().Brush().Color;
}

} // namespace

class TestDrawLater : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { rtl::SetDecimalSeparator(','); }
    void asDrawnThen_data();
    void asDrawnThen();
    void faultsAtOnce();
    void changedRunsDrawAfresh_data();
    void changedRunsDrawAfresh();
};

using Step = std::function<void(TFunction &)>;
Q_DECLARE_METATYPE(Step)

void TestDrawLater::asDrawnThen_data()
{
    QTest::addColumn<Step>("after");
    QTest::newRow("nothing") << Step([](TFunction &) {});
    QTest::newRow("samplesOverwritten") << Step([](TFunction &f) { Fill(f, 0); });
    QTest::newRow("windowChanged") << Step([](TFunction &f) { f.SetYMax(1); });
    QTest::newRow("otherTitle") << Step([](TFunction &f) { f.SetTitle(QStringLiteral("B 4+:  -1 eV")); });
    QTest::newRow("resized") << Step([](TFunction &f) { f.SetWidth(200); });
    QTest::newRow("hiddenAndShown") << Step([](TFunction &f) {
        f.hide();
        f.show();
    });
    // Smaller than the bitmap, so the second drawing does not cover the
    // first: both must be there, in order.
    QTest::newRow("drawnAgainSmaller") << Step([](TFunction &f) {
        f.SetHeight(150);
        f.SetYMax(0.2L);
        if (f.HasWaitingDrawing())
            f.DrawLater(QStringLiteral("klein"));
        else
            f.Draw(QStringLiteral("klein"));
    });
}

void TestDrawLater::asDrawnThen()
{
    QFETCH(Step, after);
    Pair p;
    const QString title = QStringLiteral("H:  -13,6057 eV");
    p.now->Draw(title);
    p.later->DrawLater(title);
    QVERIFY(p.later->HasWaitingDrawing());
    QCOMPARE(p.later->Title(), p.now->Title());
    QCOMPARE(p.later->Px(), p.now->Px());
    QCOMPARE(p.later->Py(), p.now->Py());
    p.Both(after);
    QCOMPARE(p.later->Bitmap(), p.now->Bitmap());
    QVERIFY(!p.later->HasWaitingDrawing());
    QVERIFY(SameCanvasState(*p.later, *p.now));
}

// XMax 0 ends the drawing after the axes with the division fault: at once,
// with the same picture up to there and the canvas as that step left it.
void TestDrawLater::faultsAtOnce()
{
    Pair p;
    p.Both([](TFunction &f) { f.SetXMax(0); });
    QVERIFY_THROWS_EXCEPTION(rtl::Exception, p.now->Draw(QStringLiteral("a")));
    QVERIFY_THROWS_EXCEPTION(rtl::Exception, p.later->DrawLater(QStringLiteral("a")));
    QCOMPARE(p.later->Px(), p.now->Px());
    QCOMPARE(p.later->Py(), p.now->Py());
    p.Both([](TFunction &f) { f.SetXMax(2e-10L); });
    QCOMPARE(p.later->Bitmap(), p.now->Bitmap());
    QVERIFY(SameCanvasState(*p.later, *p.now));
}

// A plot drawn once, then changed and drawn again, against a new plot
// drawn once in the final state: what the first drawing found (maxima,
// labels) must not leak into the second.
void TestDrawLater::changedRunsDrawAfresh_data()
{
    QTest::addColumn<Step>("change");
    QTest::newRow("samples") << Step([](TFunction &f) { Fill(f, 0); });
    QTest::newRow("oneSample") << Step([](TFunction &f) { f.SetValues(5000, 1); });
    QTest::newRow("count") << Step([](TFunction &f) { f.SetCount(15000); });
    QTest::newRow("range") << Step([](TFunction &f) { f.SetXMax(3e-10L); });
    QTest::newRow("height") << Step([](TFunction &f) { f.SetYMax(0.06L); });
}

void TestDrawLater::changedRunsDrawAfresh()
{
    QFETCH(Step, change);
    Pair p; // now: drawn before and after the change; later: only after
    const QString title = QStringLiteral("H:  1 eV");
    p.now->Draw(title);
    p.Both(change);
    p.now->Draw(title);
    p.later->Draw(title);
    QCOMPARE(p.now->Bitmap(), p.later->Bitmap());
}

QTEST_MAIN(TestDrawLater)
#include "tst_draw_later.moc"
