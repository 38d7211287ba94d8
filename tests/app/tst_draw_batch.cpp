// A Draw's work on the canvas: texts laid out once and reused, covered text
// boxes never painted, one repaint request per Draw, and pixels exactly as
// if every operation had been painted at once, in order.
#include <plots/UFunction.h>

#include <rtl/Math.h>
#include <rtl/SysUtils.h>

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <memory>
#include <set>

using vcl::TCanvas;
using vcl::TCanvasCall;
using Kind = TCanvasCall::Kind;

namespace {

QImage Blank(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(0, 200, 0));
    return image;
}

// The calls once more, each painted at once (no batch), with the state it
// was recorded in.
void Replay(const std::vector<TCanvasCall> &calls, TCanvas &canvas)
{
    for (const TCanvasCall &c : calls) {
        canvas.Pen() = c.pen;
        canvas.Brush() = c.brush;
        canvas.Font() = c.font;
        switch (c.kind) {
        case Kind::Rectangle:
            canvas.Rectangle(c.x1, c.y1, c.x2, c.y2);
            break;
        case Kind::MoveTo:
            canvas.MoveTo(c.x1, c.y1);
            break;
        case Kind::LineTo:
            canvas.MoveTo(c.x1, c.y1);
            canvas.LineTo(c.x2, c.y2);
            break;
        case Kind::TextOut:
            canvas.TextOut(c.x1, c.y1, c.text);
            break;
        }
    }
}

// The calls on a picture of size with its display at factor, once painted
// at once and once in a batch: bitmaps and displays must be the same. The
// canvases' text counts, single first.
std::pair<int, int> CompareBatchAtFactor(const std::vector<TCanvasCall> &calls, QSize size, qreal factor)
{
    QImage single = Blank(size.width(), size.height());
    QImage singleDisplay = Blank(qRound(size.width() * factor), qRound(size.height() * factor));
    QImage batched = single, batchedDisplay = singleDisplay;
    TCanvas one(single, singleDisplay, factor), many(batched, batchedDisplay, factor);
    Replay(calls, one);
    {
        const vcl::TCanvasBatch batch(many);
        Replay(calls, many);
    }
    [&] {
        QCOMPARE(batched, single);
        QCOMPARE(batchedDisplay, singleDisplay);
    }();
    return {one.TextsPainted(), many.TextsPainted()};
}

QImage Replayed(const std::vector<TCanvasCall> &calls, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(image);
    Replay(calls, canvas);
    return image;
}

int Count(const std::vector<TCanvasCall> &calls, Kind kind)
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [kind](const TCanvasCall &c) { return c.kind == kind; }));
}

// The text rule done directly with a painter for each call: opaque box,
// glyphs without antialiasing cut at the box.
void PainterText(QImage &image, int scale, int x, int y, const QString &text, int points, vcl::TFontStyles style)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setPixelSize((points * 96 + 36) / 72);
    font.setUnderline((style & vcl::Styles(vcl::fsUnderline)) != 0);
    font.setBold((style & vcl::Styles(vcl::fsBold)) != 0);
    font.setItalic((style & vcl::Styles(vcl::fsItalic)) != 0);
    const QFontMetrics fm(font);
    const QRect box(x, y, fm.horizontalAdvance(text), fm.height());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.scale(scale, scale);
    p.fillRect(box, Qt::white);
    p.setClipRect(box);
    p.setFont(font);
    p.setPen(QColor(Qt::blue));
    p.drawText(x, y + fm.ascent(), text);
}

} // namespace

class TestDrawBatch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { rtl::SetDecimalSeparator(','); }
    void init() { parent = new QWidget; }
    void cleanup() { delete parent; }

    void reusedGlyphsMatchThePainter_data();
    void reusedGlyphsMatchThePainter();
    void batchPaintsLikeSingleCalls_data();
    void batchPaintsLikeSingleCalls();
    void linesBesideAWaitingText_data();
    void linesBesideAWaitingText();
    void coveredBoxesAreNotPainted();
    void manyMaximaWorkPerDraw();
    void sharedMarkerLabelsAreExact_data();
    void sharedMarkerLabelsAreExact();
    void oneRepaintPerDraw();
    void failingDrawShowsWhatItDrew();

private:
    QWidget *parent = nullptr;
};

// Glyphs are worked out once per text and copied: at any position, cut at
// any edge, on the plain and on the finer display, the pixels are those of
// the painter drawing the text there.
void TestDrawBatch::reusedGlyphsMatchThePainter_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<unsigned>("style");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("text");
    QTest::newRow("label_12pt") << 12 << 0u << 1 << QStringLiteral("1,234E4 pm");
    QTest::newRow("title_16pt_underlined") << 16 << vcl::Styles(vcl::fsUnderline) << 1 << QStringLiteral("H:  -13,6057 eV");
    QTest::newRow("bold_italic") << 12 << (vcl::Styles(vcl::fsBold) | vcl::Styles(vcl::fsItalic)) << 1 << QStringLiteral("Wjf/AVA");
    QTest::newRow("label_12pt_scale2") << 12 << 0u << 2 << QStringLiteral("0,08");
    QTest::newRow("title_scale3") << 16 << vcl::Styles(vcl::fsUnderline) << 3 << QStringLiteral("He:  -54,4228 eV");
}

void TestDrawBatch::reusedGlyphsMatchThePainter()
{
    QFETCH(int, points);
    QFETCH(unsigned, style);
    QFETCH(int, scale);
    QFETCH(QString, text);
    const QList<QPoint> places = {{5, 4}, {-17, 3}, {150, 9}, {20, -8}, {60, 48}, {-400, 0}, {0, 0}, {33, 21}};
    QImage image = Blank(180, 60), display = Blank(180 * scale, 60 * scale);
    QImage wantImage = image, wantDisplay = display;
    TCanvas canvas(image, display, scale);
    canvas.Font().Size = points;
    canvas.Font().Style = style;
    canvas.Font().Color = vcl::clBlue;
    for (const QPoint &at : places) {
        canvas.TextOut(at.x(), at.y(), text);
        PainterText(wantImage, 1, at.x(), at.y(), text, points, style);
        PainterText(wantDisplay, scale, at.x(), at.y(), text, points, style);
    }
    QCOMPARE(image, wantImage);
    if (scale > 1)
        QCOMPARE(display, wantDisplay);
    // Each text laid out once: its advance and its glyphs at each scale.
    QVERIFY2(canvas.TextLayouts() <= (scale > 1 ? 3 : 2), qPrintable(QString::number(canvas.TextLayouts())));
}

// Random operations, texts crossing lines, covering each other and running
// off the bitmap: inside a batch the final pixels are the same as when each
// operation is painted at once, on the display too, at any factor.
void TestDrawBatch::batchPaintsLikeSingleCalls_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<qreal>("scale");
    for (quint32 seed : {1u, 2u, 3u, 4u, 5u})
        QTest::newRow(qPrintable(QStringLiteral("seed%1").arg(seed))) << seed << (seed % 2 == 0 ? 2.0 : 1.0);
    for (quint32 seed : {6u, 8u, 9u})
        for (qreal factor : {1.18, 1.5, 1.85})
            QTest::newRow(qPrintable(QStringLiteral("seed%1_x%2").arg(seed).arg(factor))) << seed << factor;
}

void TestDrawBatch::batchPaintsLikeSingleCalls()
{
    QFETCH(quint32, seed);
    QFETCH(qreal, scale);
    QRandomGenerator rng(seed);
    std::vector<TCanvasCall> calls;
    const QStringList texts = {QStringLiteral("1 pm"), QStringLiteral("1,5 pm"), QStringLiteral("12,25 pm"),
                               QStringLiteral("W"), QString()};
    for (int k = 0; k < 600; ++k) {
        TCanvasCall c{Kind::TextOut, 0, 0, 0, 0, {}, {}, {}, {}};
        const int pick = rng.bounded(10);
        c.kind = pick < 5 ? Kind::TextOut : pick < 9 ? Kind::LineTo : Kind::Rectangle;
        // Few places, so that boxes often cover each other exactly.
        c.x1 = rng.bounded(-30, 130) / 7 * 7;
        c.y1 = rng.bounded(-20, 90) / 9 * 9;
        c.x2 = rng.bounded(-30, 130);
        c.y2 = rng.bounded(-20, 90);
        c.text = texts[rng.bounded(texts.size())];
        c.pen.Width = rng.bounded(1, 4);
        c.pen.Style = rng.bounded(2) ? vcl::psDot : vcl::psSolid;
        c.pen.Color = rng.bounded(2) ? vcl::clRed : vcl::clBlue;
        c.brush.Color = rng.bounded(3) ? vcl::clWhite : 0x00FFFF;
        c.font.Size = rng.bounded(2) ? 12 : 16;
        c.font.Color = rng.bounded(2) ? vcl::clBlack : vcl::clBlue;
        calls.push_back(c);
    }
    const auto [single, batched] = CompareBatchAtFactor(calls, QSize(100, 70), scale);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(batched < single);
}

// Lines that pass a pixel beside a waiting text's box: at the screen's own
// pixels their edge may fall into the box's last device pixel, and they
// must still lie over the text there, as when painted at once.
void TestDrawBatch::linesBesideAWaitingText_data()
{
    QTest::addColumn<qreal>("factor");
    for (qreal factor : {1.18, 1.5, 1.85})
        QTest::newRow(qPrintable(QString::number(factor))) << factor;
}

void TestDrawBatch::linesBesideAWaitingText()
{
    QFETCH(qreal, factor);
    QImage probe = Blank(1, 1);
    const QSize box = TCanvas(probe).TextExtent(QStringLiteral("W"));
    std::vector<TCanvasCall> calls;
    for (int i = 0; i < 16; ++i) {
        const int x = 4 + 19 * (i % 8), y = 4 + 23 * (i / 8) + i % 3, width = 1 + i % 2;
        const auto line = [&](int x1, int y1, int x2, int y2) {
            TCanvasCall c{Kind::LineTo, x1, y1, x2, y2, {}, {}, {}, {}};
            c.pen.Width = width;
            c.pen.Color = vcl::clRed;
            calls.push_back(c);
        };
        TCanvasCall text{Kind::TextOut, x, y, 0, 0, QStringLiteral("W"), {}, {}, {}};
        text.brush.Color = 0x00FFFF;
        calls.push_back(text);
        // Pen squares reach from the point to width - 1 right and down.
        line(x - width, y - 3, x - width, y + box.height() + 3);
        line(x + box.width(), y - 3, x + box.width(), y + box.height() + 3);
        line(x - 3, y - width, x + box.width() + 3, y - width);
        line(x - 3, y + box.height(), x + box.width() + 3, y + box.height());
    }
    CompareBatchAtFactor(calls, QSize(160, 60), factor);
}

void TestDrawBatch::coveredBoxesAreNotPainted()
{
    QImage image = Blank(120, 40);
    TCanvas canvas(image);
    int changes = 0;
    canvas.SetOnChange([&] { ++changes; });
    canvas.BeginBatch();
    canvas.TextOut(10, 10, QStringLiteral("1 pm"));
    canvas.TextOut(10, 10, QStringLiteral("12 pm")); // covers the first
    canvas.MoveTo(100, 0);
    canvas.LineTo(100, 40); // misses the box
    canvas.TextOut(10, 10, QStringLiteral("123 pm"));
    canvas.TextOut(-500, 10, QStringLiteral("123 pm")); // off the bitmap
    canvas.TextOut(10, 10, QStringLiteral("1 pm")); // narrower: the wider one is painted
    canvas.MoveTo(12, 0);
    canvas.LineTo(12, 40); // through the box: still waiting, the line goes over it
    QCOMPARE(canvas.TextsPainted(), 1);
    QCOMPARE(changes, 0);
    canvas.EndBatch();
    QCOMPARE(canvas.TextsPainted(), 2);
    QCOMPARE(changes, 1);
    QCOMPARE(image.pixel(12, 15), qRgb(0, 0, 0));
    QCOMPARE(canvas.PenPos(), QPoint(12, 40));
    // Outside a batch every text is painted at once.
    canvas.TextOut(10, 10, QStringLiteral("1 pm"));
    canvas.TextOut(10, 10, QStringLiteral("12 pm"));
    QCOMPARE(canvas.TextsPainted(), 4);
    QCOMPARE(changes, 3);
}

// About 25000 maxima on a 400-pixel plot: each label text is laid out once
// (a second Draw lays out nothing), and only the label boxes that no later
// one covers are painted: about one per column (a shorter label does not
// cover a longer one), not one per marker.
void TestDrawBatch::manyMaximaWorkPerDraw()
{
    TFunction plot(parent, 0, 0, 300, 400);
    const std::int32_t n = 200000;
    plot.SetCount(n);
    for (std::int32_t i = 0; i <= n; ++i)
        plot.SetValues(i, 0.5L + 0.4L * std::sin(static_cast<long double>(i) * 0.78L));
    plot.SetWindow(-1e-9L, 2e-8L, -0.1L, 1);
    std::vector<TCanvasCall> calls;
    plot.Canvas().SetRecorder(&calls);
    plot.Draw(QStringLiteral("T"));
    TCanvas &canvas = plot.Canvas();
    std::set<QString> texts;
    std::set<int> columns;
    for (const TCanvasCall &c : calls)
        if (c.kind == Kind::TextOut) {
            texts.insert(c.text);
            columns.insert(c.x1);
        }
    const int textOuts = Count(calls, Kind::TextOut);
    QVERIFY2(textOuts > 20000, qPrintable(QString::number(textOuts)));
    QVERIFY2(canvas.TextLayouts() <= 2 * int(texts.size()), qPrintable(QString::number(canvas.TextLayouts())));
    const int layouts = canvas.TextLayouts(), painted = canvas.TextsPainted();
    QVERIFY2(painted <= 2 * int(columns.size()) && painted * 20 < textOuts, qPrintable(QString::number(painted)));

    calls.clear();
    plot.Draw(QStringLiteral("T"));
    QCOMPARE(canvas.TextLayouts(), layouts);
    QCOMPARE(canvas.TextsPainted() - painted, painted);
    QCOMPARE(plot.Bitmap(), Replayed(calls, plot.Bitmap().size()));
}

// Neighbouring markers share one label text where their positions round to
// the same four digits; every label stays the exact one, also at positions
// on a rounding boundary (steps of 0,05 pm make many of them).
void TestDrawBatch::sharedMarkerLabelsAreExact_data()
{
    QTest::addColumn<long double>("xMax");
    QTest::addColumn<std::int32_t>("count");
    QTest::newRow("halfway_steps") << 1e-9L << std::int32_t(20000);
    QTest::newRow("decade_ends") << 1.0001e-7L << std::int32_t(100000);
    QTest::newRow("huge_range") << 3.3e20L << std::int32_t(30000);
    QTest::newRow("tiny_range") << 7e-25L << std::int32_t(30000);
}

void TestDrawBatch::sharedMarkerLabelsAreExact()
{
    QFETCH(long double, xMax);
    QFETCH(std::int32_t, count);
    TFunction plot(parent, 0, 0, 200, 300);
    plot.SetCount(count);
    for (std::int32_t i = 0; i <= count; ++i)
        plot.SetValues(i, i % 2 == 1 ? 1.0L : 0.0L); // a maximum at every odd index
    plot.SetWindow(0, xMax, -0.1L, 2);
    std::vector<TCanvasCall> calls;
    plot.Canvas().SetRecorder(&calls);
    plot.Draw(QStringLiteral("T"));
    QStringList got;
    for (const TCanvasCall &c : calls)
        if (c.kind == Kind::TextOut && c.font.Color == vcl::clBlue)
            got << c.text;
    QStringList want;
    const long double dx = rtl::fp::Div(xMax, count);
    for (std::int32_t i = 3; i <= count - 2; i += 2)
        want << QString::fromStdString(rtl::FloatToStrGeneral(rtl::fp::Mul(rtl::fp::Mul(i, dx), 1e12L), 4, 1)) +
                    QStringLiteral(" pm");
    QCOMPARE(got.size(), want.size());
    for (qsizetype k = 0; k < got.size(); ++k)
        QCOMPARE(got[k], want[k]);
}

void TestDrawBatch::oneRepaintPerDraw()
{
    TFunction plot(parent, 0, 0, 200, 300);
    plot.SetCount(1000);
    for (std::int32_t i = 0; i <= 1000; ++i)
        plot.SetValues(i, std::sin(static_cast<long double>(i) / 20));
    plot.SetXMax(1e-10L);
    int changes = 0;
    plot.Canvas().SetOnChange([&] { ++changes; });
    plot.Draw(QStringLiteral("T"));
    QCOMPARE(changes, 1);
    plot.Draw(QStringLiteral("T"));
    QCOMPARE(changes, 2);
}

// A sample too large to map raises at its marker, after earlier markers'
// labels: one repaint still comes, and the bitmap holds everything drawn
// up to there, the last label included.
void TestDrawBatch::failingDrawShowsWhatItDrew()
{
    TFunction plot(parent, 0, 0, 200, 300);
    plot.SetCount(1000);
    for (std::int32_t i = 0; i <= 1000; ++i)
        plot.SetValues(i, std::sin(static_cast<long double>(i) / 20));
    plot.SetValues(700, 1e30L);
    plot.SetXMax(1e-10L);
    std::vector<TCanvasCall> calls;
    plot.Canvas().SetRecorder(&calls);
    int changes = 0;
    plot.Canvas().SetOnChange([&] { ++changes; });
    QVERIFY_THROWS_EXCEPTION(rtl::Exception, plot.Draw(QStringLiteral("T")));
    QCOMPARE(changes, 1);
    const auto lastText = std::find_if(calls.rbegin(), calls.rend(), [](const TCanvasCall &c) { return c.kind == Kind::TextOut; });
    QVERIFY(lastText != calls.rend() && lastText->font.Color == vcl::clBlue);
    QCOMPARE(plot.Bitmap(), Replayed(calls, plot.Bitmap().size()));
}

QTEST_MAIN(TestDrawBatch)
#include "tst_draw_batch.moc"
