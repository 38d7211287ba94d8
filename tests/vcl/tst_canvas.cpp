// Pixel rules of the canvas on real bitmaps: which pixels a line, a
// rectangle and a text box set, and that clipping never moves a pixel.
#include <vcl/ExtCtrls.h>
#include <vcl/Graphics.h>

#include <QTest>

#include <QTemporaryDir>

#include <climits>
#include <cmath>
#include <set>

using namespace vcl;

namespace {

const QRgb kBackground = qRgb(0, 200, 0);
const QRgb kInk = qRgb(0, 0, 0);

QImage Blank(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
}

using Pixels = std::set<std::pair<int, int>>;

Pixels PixelsOf(const QImage &image, QRgb colour)
{
    Pixels result;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                result.insert({x, y});
    return result;
}

Pixels FromPoints(const QList<QPoint> &points)
{
    Pixels result;
    for (const QPoint &p : points)
        result.insert({p.x(), p.y()});
    return result;
}

struct Pen {
    int width;
    TPenStyle style;
};

void DrawLine(QImage &image, Pen pen, QPoint from, QPoint to)
{
    TCanvas canvas(image);
    canvas.Pen().Width = pen.width;
    canvas.Pen().Style = pen.style;
    canvas.MoveTo(from.x(), from.y());
    canvas.LineTo(to.x(), to.y());
}

QString Describe(const Pixels &p)
{
    QStringList parts;
    for (auto [x, y] : p)
        parts << QStringLiteral("(%1,%2)").arg(x).arg(y);
    return parts.join(' ');
}

// A small plot: frame, title, axis, a dotted marker with its label, thin
// solid lines and the curve over it all, in one batch as a plot draws.
const QSize kPlot(200, 120);
const QRect kTitle(8, 4, 110, 19);
const QList<int> kThinRows = {40, 43, 46, 49};
const QRgb kCurve = qRgb(255, 0, 0);

void DrawPlot(TCanvas &c)
{
    const TCanvasBatch batch(c);
    c.Pen().Width = 2;
    c.Rectangle(0, 0, kPlot.width(), kPlot.height());
    c.Font().Size = 16;
    c.Font().Style = Styles(fsUnderline);
    c.TextOut(kTitle.x(), kTitle.y(), QStringLiteral("H:  -13,6057 eV"));
    c.Font().Size = 12;
    c.Font().Style = 0;
    c.MoveTo(0, 80);
    c.LineTo(kPlot.width(), 80);
    c.Pen().Width = 1;
    for (int y : kThinRows) {
        c.MoveTo(140, y);
        c.LineTo(190, y);
    }
    c.Pen().Style = psDot;
    c.Pen().Color = clBlue;
    c.Font().Color = clBlue;
    c.MoveTo(60, 80);
    c.LineTo(60, 30);
    c.TextOut(40, 85, QStringLiteral("52,92 pm"));
    c.Pen().Style = psSolid;
    c.Pen().Width = 2;
    c.Pen().Color = clRed;
    c.MoveTo(0, 60);
    for (int x = 1; x <= 120; ++x)
        c.LineTo(x, static_cast<int>(std::lround(60 - 40 * std::sin(x / 20.0))));
}

// Whether image has colour within a pixel of (x, y).
bool Near(const QImage &image, int x, int y, QRgb colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(x + dx, y + dy) && image.pixel(x + dx, y + dy) == colour)
                return true;
    return false;
}

} // namespace

class TestCanvas : public QObject {
    Q_OBJECT
private slots:
    void linePixels_data();
    void linePixels();
    void polylineMovesCurrentPoint();
    void clippedLineKeepsItsPixels_data();
    void clippedLineKeepsItsPixels();
    void hugeCoordinates_data();
    void hugeCoordinates();
    void rectangle_data();
    void rectangle();
    void textBox_data();
    void textBox();
    void textPixelSizeFromPoints_data();
    void textPixelSizeFromPoints();
    void underline();
    void recorderAndOnChange();
    void finerDisplayMirrorsThePicture();
    void displayAtTheScreensPixels_data();
    void displayAtTheScreensPixels();
    void shownPixelForPixel();
    void newBitmapsAreWhiteAndApart();
};

void TestCanvas::linePixels_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("style");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QList<QPoint>>("pixels");
    const int solid = int(psSolid), dot = int(psDot);

    QTest::newRow("horizontal_endExcluded") << 1 << solid << QPoint(2, 3) << QPoint(6, 3)
                                            << QList<QPoint>{{2, 3}, {3, 3}, {4, 3}, {5, 3}};
    QTest::newRow("leftward_endExcluded") << 1 << solid << QPoint(6, 3) << QPoint(2, 3)
                                          << QList<QPoint>{{6, 3}, {5, 3}, {4, 3}, {3, 3}};
    QTest::newRow("upward_endExcluded") << 1 << solid << QPoint(4, 5) << QPoint(4, 1)
                                        << QList<QPoint>{{4, 5}, {4, 4}, {4, 3}, {4, 2}};
    QTest::newRow("diagonal") << 1 << solid << QPoint(1, 1) << QPoint(4, 4)
                              << QList<QPoint>{{1, 1}, {2, 2}, {3, 3}};
    // 1 down over 4 across: the tie halfway goes away from the start.
    QTest::newRow("shallow_tieAwayFromStart") << 1 << solid << QPoint(0, 0) << QPoint(4, 1)
                                              << QList<QPoint>{{0, 0}, {1, 0}, {2, 1}, {3, 1}};
    QTest::newRow("shallowReversed_tieAwayFromStart") << 1 << solid << QPoint(4, 1) << QPoint(0, 0)
                                                      << QList<QPoint>{{4, 1}, {3, 1}, {2, 0}, {1, 0}};
    QTest::newRow("steep") << 1 << solid << QPoint(1, 0) << QPoint(2, 3)
                           << QList<QPoint>{{1, 0}, {1, 1}, {2, 2}};
    QTest::newRow("zeroLength_nothing") << 1 << solid << QPoint(3, 3) << QPoint(3, 3) << QList<QPoint>{};

    // A 2-pixel pen stamps a 2x2 square right and down of each line pixel.
    QTest::newRow("wide_singlePixel") << 2 << solid << QPoint(3, 3) << QPoint(4, 3)
                                      << QList<QPoint>{{3, 3}, {4, 3}, {3, 4}, {4, 4}};
    QTest::newRow("wide_horizontal") << 2 << solid << QPoint(2, 2) << QPoint(5, 2)
                                     << QList<QPoint>{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {2, 3}, {3, 3}, {4, 3}, {5, 3}};
    QTest::newRow("wide_diagonal") << 2 << solid << QPoint(1, 1) << QPoint(3, 3)
                                   << QList<QPoint>{{1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}, {3, 3}};

    // Dotted: on, off, on ... from the start point.
    QTest::newRow("dot_horizontal") << 1 << dot << QPoint(0, 0) << QPoint(9, 0)
                                    << QList<QPoint>{{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}};
    QTest::newRow("dot_upward") << 1 << dot << QPoint(5, 9) << QPoint(5, 4)
                                << QList<QPoint>{{5, 9}, {5, 7}, {5, 5}};
    QTest::newRow("dot_diagonal") << 1 << dot << QPoint(0, 0) << QPoint(5, 5)
                                  << QList<QPoint>{{0, 0}, {2, 2}, {4, 4}};
    QTest::newRow("dot_widePenDrawsSolid") << 2 << dot << QPoint(2, 2) << QPoint(5, 2)
                                           << QList<QPoint>{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {2, 3}, {3, 3}, {4, 3}, {5, 3}};
}

void TestCanvas::linePixels()
{
    QFETCH(int, width);
    QFETCH(int, style);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QList<QPoint>, pixels);
    QImage image = Blank(12, 12);
    DrawLine(image, {width, TPenStyle(style)}, from, to);
    const Pixels drawn = PixelsOf(image, kInk);
    QCOMPARE(Describe(drawn), Describe(FromPoints(pixels)));
}

void TestCanvas::polylineMovesCurrentPoint()
{
    QImage image = Blank(8, 8);
    TCanvas canvas(image);
    canvas.MoveTo(1, 1);
    canvas.LineTo(4, 1);
    QCOMPARE(canvas.PenPos(), QPoint(4, 1));
    canvas.LineTo(4, 4); // draws the corner the first line left out
    canvas.LineTo(1, 1);
    const Pixels expected = FromPoints({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {3, 3}, {2, 2}});
    QCOMPARE(Describe(PixelsOf(image, kInk)), Describe(expected));
}

// The same line on a bitmap large enough to hold it whole, cut to the small
// bitmap's place, must give the small bitmap's pixels.
void TestCanvas::clippedLineKeepsItsPixels_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("style");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    const int solid = int(psSolid), dot = int(psDot);
    QTest::newRow("shallowAcross") << 1 << solid << QPoint(-290, -37) << QPoint(333, 61);
    QTest::newRow("shallowAcrossBackwards") << 1 << solid << QPoint(333, 61) << QPoint(-290, -37);
    QTest::newRow("steepAcross") << 1 << solid << QPoint(-7, -299) << QPoint(31, 297);
    QTest::newRow("enteringFromLeftEndingInside") << 1 << solid << QPoint(-251, 3) << QPoint(17, 22);
    QTest::newRow("startInsideLeavingBelow") << 1 << solid << QPoint(20, 10) << QPoint(-5, 280);
    QTest::newRow("cornerGrazing") << 1 << solid << QPoint(-100, 29) << QPoint(-1, 31);
    QTest::newRow("wideAcross") << 2 << solid << QPoint(-290, 101) << QPoint(300, -77);
    QTest::newRow("wideJustOutsideLeftAndTop") << 2 << solid << QPoint(-1, -150) << QPoint(-1, 150);
    QTest::newRow("dottedAcross") << 1 << dot << QPoint(-273, -41) << QPoint(297, 66);
    QTest::newRow("dottedSteep") << 1 << dot << QPoint(3, -281) << QPoint(36, 290);
    QTest::newRow("missesEntirely") << 2 << solid << QPoint(-200, -5) << QPoint(200, -150);
}

void TestCanvas::clippedLineKeepsItsPixels()
{
    QFETCH(int, width);
    QFETCH(int, style);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    const QPoint shift(300, 300);
    QImage small = Blank(40, 30);
    QImage large = Blank(700, 700);
    DrawLine(small, {width, TPenStyle(style)}, from, to);
    DrawLine(large, {width, TPenStyle(style)}, from + shift, to + shift);
    const QImage cut = large.copy(QRect(shift, small.size()));
    QCOMPARE(Describe(PixelsOf(small, kInk)), Describe(PixelsOf(cut, kInk)));
}

// Lines over the whole 32-bit range end at once and set the pixels of the
// same ideal line drawn short.
void TestCanvas::hugeCoordinates_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("style");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("shortFrom");
    QTest::addColumn<QPoint>("shortTo");
    const int solid = int(psSolid), dot = int(psDot);
    // Slope exactly 1/2 through (0, 0); pixel i of the long line lies at
    // x = -2^31 + i, so the parity of the dot pattern matches at x = 0.
    const QPoint halfFrom(INT_MIN, -(1 << 30)), halfTo(INT_MAX - 1, (1 << 30) - 1);
    QTest::newRow("halfSlope") << 1 << solid << halfFrom << halfTo << QPoint(0, 0) << QPoint(200, 100);
    QTest::newRow("halfSlopeWide") << 2 << solid << halfFrom << halfTo << QPoint(-2, -1) << QPoint(200, 100);
    QTest::newRow("halfSlopeDotted") << 1 << dot << halfFrom << halfTo << QPoint(0, 0) << QPoint(200, 100);
    QTest::newRow("horizontal") << 2 << solid << QPoint(INT_MIN, 5) << QPoint(INT_MAX, 5) << QPoint(-1, 5)
                                << QPoint(60, 5);
    QTest::newRow("fullDiagonal") << 1 << solid << QPoint(INT_MIN, INT_MIN) << QPoint(INT_MAX, INT_MAX)
                                  << QPoint(0, 0) << QPoint(60, 60);
    // Slope exactly 4 through (0, 0).
    QTest::newRow("steepThroughMiddle") << 1 << solid << QPoint(-(1 << 29), INT_MIN) << QPoint((1 << 29) - 1, INT_MAX - 3)
                                        << QPoint(0, 0) << QPoint(25, 100);
    QTest::newRow("farAwayMisses") << 2 << solid << QPoint(INT_MIN, INT_MIN) << QPoint(INT_MIN + 5, INT_MAX)
                                   << QPoint(-10, -10) << QPoint(-10, -9);
}

void TestCanvas::hugeCoordinates()
{
    QFETCH(int, width);
    QFETCH(int, style);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QPoint, shortFrom);
    QFETCH(QPoint, shortTo);
    QImage huge = Blank(50, 40);
    QImage reference = Blank(50, 40);
    // Walking 2^32 pixels would take seconds (bench_draw times it); the
    // ink must be the short line's, pixel for pixel.
    DrawLine(huge, {width, TPenStyle(style)}, from, to);
    DrawLine(reference, {width, TPenStyle(style)}, shortFrom, shortTo);
    QCOMPARE(Describe(PixelsOf(huge, kInk)), Describe(PixelsOf(reference, kInk)));
}

void TestCanvas::rectangle_data()
{
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<QRect>("corners"); // x1, y1 as left/top, x2, y2 as right/bottom (exclusive)
    QTest::addColumn<QRect>("area");    // pixels covered
    QTest::newRow("thinFrame") << 1 << QRect(QPoint(2, 1), QPoint(8, 6)) << QRect(2, 1, 6, 5);
    QTest::newRow("wideFrame") << 2 << QRect(QPoint(2, 1), QPoint(9, 8)) << QRect(2, 1, 7, 7);
    QTest::newRow("wideFrameTooSmallForFill") << 2 << QRect(QPoint(3, 3), QPoint(7, 6)) << QRect(3, 3, 4, 3);
    QTest::newRow("reversedCorners") << 1 << QRect(QPoint(8, 6), QPoint(2, 1)) << QRect(2, 1, 6, 5);
    QTest::newRow("overhangingBitmap") << 2 << QRect(QPoint(-3, -2), QPoint(5, 20)) << QRect(-3, -2, 8, 22);
}

// Fill [x1, x2) x [y1, y2) with the brush, frame within pen width inside.
void TestCanvas::rectangle()
{
    QFETCH(int, penWidth);
    QFETCH(QRect, corners);
    QFETCH(QRect, area);
    QImage image = Blank(12, 10);
    TCanvas canvas(image);
    canvas.Pen().Width = penWidth;
    canvas.Brush().Color = clRed;
    canvas.Rectangle(corners.left(), corners.top(), corners.right(), corners.bottom());
    const QRect inner = area.adjusted(penWidth, penWidth, -penWidth, -penWidth);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QRgb expected = kBackground;
            if (area.contains(x, y))
                expected = inner.contains(x, y) ? qRgb(255, 0, 0) : kInk;
            QVERIFY2(image.pixel(x, y) == expected, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void TestCanvas::textBox_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::newRow("inside") << QPoint(7, 4) << QStringLiteral("Hg 52,92 pm") << 12;
    QTest::newRow("largerFont") << QPoint(3, 9) << QStringLiteral("H:  -13,6057 eV") << 16;
    QTest::newRow("overhangingTopLeft") << QPoint(-9, -6) << QStringLiteral("-0,008") << 12;
}

// An opaque box in the brush colour with its top-left corner at the point,
// only font colour inside it (no antialiasing), nothing outside it.
void TestCanvas::textBox()
{
    QFETCH(QPoint, at);
    QFETCH(QString, text);
    QFETCH(int, size);
    QImage image = Blank(200, 60);
    TCanvas canvas(image);
    canvas.Font().Size = size;
    canvas.Font().Color = clBlue;
    canvas.TextOut(at.x(), at.y(), text);
    const QSize extent = canvas.TextExtent(text);
    QCOMPARE(canvas.PenPos(), QPoint(at.x() + extent.width(), at.y()));
    const QRect box(at, extent);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (!box.contains(x, y)) {
                QVERIFY2(p == kBackground, qPrintable(QStringLiteral("outside %1,%2").arg(x).arg(y)));
                continue;
            }
            QVERIFY2(p == qRgb(255, 255, 255) || p == qRgb(0, 0, 255),
                     qPrintable(QStringLiteral("mixed colour at %1,%2").arg(x).arg(y)));
            ink += p == qRgb(0, 0, 255);
        }
    }
    QVERIFY(ink > 20);
    // The box's first row and column hold no glyph: the ink starts inside.
    if (box.left() >= 0)
        QCOMPARE(image.pixel(box.left(), std::max(box.top(), 0)), qRgb(255, 255, 255));
}

// 96 dpi: 12 pt is 16 pixels, 16 pt is 21. Seen as the height of the ink of
// "H", about 0.73 of the pixel size in a plain sans-serif face.
void TestCanvas::textPixelSizeFromPoints_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("capHeight");
    QTest::newRow("12pt") << 12 << 12;
    QTest::newRow("16pt") << 16 << 15;
}

void TestCanvas::textPixelSizeFromPoints()
{
    QFETCH(int, points);
    QFETCH(int, capHeight);
    QImage image = Blank(60, 60);
    TCanvas canvas(image);
    canvas.Font().Size = points;
    canvas.TextOut(2, 2, QStringLiteral("H"));
    int top = INT_MAX, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == kInk) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    QVERIFY(bottom >= top);
    QVERIFY2(std::abs(bottom - top + 1 - capHeight) <= 1, qPrintable(QString::number(bottom - top + 1)));
}

// Underline: one ink row that runs across nearly the whole box.
void TestCanvas::underline()
{
    const auto longestInkRun = [](bool underlined) {
        QImage image = Blank(200, 40);
        TCanvas canvas(image);
        canvas.Font().Size = 16;
        canvas.Font().Style = underlined ? Styles(fsUnderline) : 0;
        canvas.TextOut(0, 0, QStringLiteral("H:  -13,6057 eV"));
        int best = 0;
        for (int y = 0; y < image.height(); ++y) {
            int run = 0;
            for (int x = 0; x < image.width(); ++x) {
                run = image.pixel(x, y) == kInk ? run + 1 : 0;
                best = std::max(best, run);
            }
        }
        return std::pair(best, canvas.TextExtent(QStringLiteral("H:  -13,6057 eV")).width());
    };
    const auto [plain, width] = longestInkRun(false);
    const auto [underlined, sameWidth] = longestInkRun(true);
    QCOMPARE(sameWidth, width);
    QVERIFY2(plain < width / 4, qPrintable(QString::number(plain)));
    QVERIFY2(underlined >= width * 9 / 10, qPrintable(QString::number(underlined)));
}

void TestCanvas::recorderAndOnChange()
{
    QImage image = Blank(20, 20);
    TCanvas canvas(image);
    std::vector<TCanvasCall> calls;
    int changes = 0;
    canvas.SetRecorder(&calls);
    canvas.SetOnChange([&] { ++changes; });
    canvas.Pen().Color = clRed;
    canvas.Rectangle(0, 0, 20, 20);
    canvas.MoveTo(1, 2);
    QCOMPARE(changes, 1);
    canvas.Pen().Width = 2;
    canvas.LineTo(5, 6);
    canvas.Font().Style = Styles(fsUnderline);
    canvas.TextOut(3, 4, QStringLiteral("x"));
    QCOMPARE(changes, 3);
    canvas.SetRecorder(nullptr);
    canvas.LineTo(0, 0);
    QCOMPARE(calls.size(), std::size_t(4));
    QCOMPARE(int(calls[0].kind), int(TCanvasCall::Kind::Rectangle));
    QCOMPARE(calls[0].pen.Color, clRed);
    QCOMPARE(int(calls[1].kind), int(TCanvasCall::Kind::MoveTo));
    QCOMPARE(int(calls[2].kind), int(TCanvasCall::Kind::LineTo));
    QCOMPARE(QRect(QPoint(calls[2].x1, calls[2].y1), QPoint(calls[2].x2, calls[2].y2)), QRect(QPoint(1, 2), QPoint(5, 6)));
    QCOMPARE(calls[2].pen.Width, 2);
    QCOMPARE(int(calls[3].kind), int(TCanvasCall::Kind::TextOut));
    QCOMPARE(calls[3].text, QStringLiteral("x"));
    QCOMPARE(calls[3].font.Style, Styles(fsUnderline));
}

// On a screen scaled by 2 the display holds each picture pixel as a 2 x 2
// block, except for text, which is set at the finer resolution; the
// picture itself is drawn exactly as at scale 1.
void TestCanvas::finerDisplayMirrorsThePicture()
{
    TImage plain, fine;
    for (TImage *i : {&plain, &fine})
        i->resize(60, 40);
    plain.SetDisplayScale(1);
    fine.SetDisplayScale(2);
    for (TImage *i : {&plain, &fine}) {
        TCanvas &c = i->Canvas();
        c.Pen().Width = 2;
        c.Rectangle(0, 0, 60, 40);
        c.Pen().Color = clRed;
        c.MoveTo(3, 35);
        c.LineTo(57, 4);
        c.Pen().Width = 1;
        c.Pen().Style = psDot;
        c.Pen().Color = clBlue;
        c.MoveTo(-1000000, 20);
        c.LineTo(1000000, 21);
    }
    QVERIFY(plain.Display().isNull());
    // Drawing on a loaded picture starts the display from that picture.
    TImage loaded;
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    loaded.SetPicture(red);
    loaded.SetDisplayScale(2);
    loaded.Canvas().MoveTo(0, 0);
    QCOMPARE(loaded.Display().size(), QSize(8, 6));
    QCOMPARE(loaded.Display().pixel(7, 5), qRgb(255, 0, 0));
    QCOMPARE(fine.Bitmap(), plain.Bitmap());
    QCOMPARE(fine.Display().size(), QSize(120, 80));
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            QCOMPARE(fine.Display().pixel(x, y), fine.Bitmap().pixel(x / 2, y / 2));

    fine.Canvas().Font().Size = 12;
    fine.Canvas().TextOut(5, 5, QStringLiteral("0,08"));
    const QSize box = fine.Canvas().TextExtent(QStringLiteral("0,08"));
    int ink = 0, unlikeBlocks = 0;
    for (int y = 10; y < 10 + 2 * box.height(); ++y)
        for (int x = 10; x < 10 + 2 * box.width(); ++x) {
            ink += fine.Display().pixel(x, y) == qRgb(0, 0, 0);
            unlikeBlocks += fine.Display().pixel(x, y) != fine.Bitmap().pixel(x / 2, y / 2);
        }
    QVERIFY(ink > 0);
    QVERIFY(unlikeBlocks > 0); // glyphs drawn anew, not the picture's pixels doubled
}

// On a scaled screen the display has the screen's pixels; the picture stays
// what it is at factor 1. Lines and texts there are drawn anew, not the
// picture's pixels enlarged: whole factors as blocks with text set finer,
// any other factor with lines as thin as the picture's and smoothed text.
void TestCanvas::displayAtTheScreensPixels_data()
{
    QTest::addColumn<qreal>("factor");
    for (qreal f : {1.0, 1.18, 1.5, 1.85, 2.0})
        QTest::newRow(qPrintable(QString::number(f))) << f;
}

void TestCanvas::displayAtTheScreensPixels()
{
    QFETCH(qreal, factor);
    QImage picture(kPlot, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        TCanvas plain(picture);
        DrawPlot(plain);
    }
    TImage image;
    image.resize(kPlot);
    image.SetDisplayScale(factor);
    DrawPlot(image.Canvas());
    QCOMPARE(image.Bitmap(), picture);
    const QImage &display = image.Display();
    if (factor == 1) {
        QVERIFY(display.isNull());
        return;
    }
    const QSize device(qRound(kPlot.width() * factor), qRound(kPlot.height() * factor));
    QCOMPARE(display.size(), device);
    const QImage blocks = picture.scaled(device);
    const auto edge = [factor](int v) { return static_cast<int>(std::floor(v * factor + 0.5)); };
    const bool whole = factor == std::floor(factor);

    // The title: glyphs of the finer resolution, smoothed between whole pixels.
    int unlikeBlocks = 0, blended = 0;
    for (int y = edge(kTitle.top()); y < edge(kTitle.bottom() + 1); ++y)
        for (int x = edge(kTitle.left()); x < edge(kTitle.right() + 1); ++x) {
            unlikeBlocks += display.pixel(x, y) != blocks.pixel(x, y);
            const QRgb p = display.pixel(x, y);
            blended += qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) % 255 != 0; // grey
        }
    QVERIFY(unlikeBlocks > 0);
    QCOMPARE(blended > 0, !whole);

    // The curve where the picture has it, within a pixel either way; at a
    // factor that is not whole its steps are the screen's, not the picture's.
    int curveUnlikeBlocks = 0;
    for (int y = 0; y < device.height(); ++y)
        for (int x = 0; x < device.width(); ++x) {
            if (display.pixel(x, y) == kCurve)
                QVERIFY2(Near(picture, int(x / factor), int(y / factor), kCurve), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            curveUnlikeBlocks += (display.pixel(x, y) == kCurve) != (blocks.pixel(x, y) == kCurve);
        }
    for (int y = 0; y < kPlot.height(); ++y)
        for (int x = 0; x < kPlot.width(); ++x)
            if (picture.pixel(x, y) == kCurve)
                QVERIFY(Near(display, (edge(x) + edge(x + 1)) / 2, (edge(y) + edge(y + 1)) / 2, kCurve));
    QCOMPARE(curveUnlikeBlocks > 0, !whole);

    // A thin line is as thick everywhere, however the picture's rows fall
    // on the screen's.
    for (int row : kThinRows)
        for (int x = edge(141); x < edge(189); ++x) {
            int thickness = 0;
            for (int y = edge(row - 1); y < edge(row + 2); ++y)
                thickness += display.pixel(x, y) == qRgb(0, 0, 0);
            QCOMPARE(thickness, int(std::lround(factor)));
        }
}

// Shown pixel for pixel on a scaled screen (ctest runs this once more
// under QT_SCALE_FACTOR=1.85): the drawing's display, and a loaded
// picture's finer rendering, at a factor that is not whole fitted to the
// screen's pixels smoothly; on a plain screen the bitmap, the finer file
// never read.
void TestCanvas::shownPixelForPixel()
{
    TImage drawn;
    drawn.resize(kPlot);
    const qreal dpr = drawn.devicePixelRatioF();
    DrawPlot(drawn.Canvas());
    // Pixels alone, whatever ratio the image carries.
    const auto plain = [](const QImage &i) {
        QImage image = i.convertToFormat(QImage::Format_RGB32);
        image.setDevicePixelRatio(1);
        return image;
    };
    const auto shown = [&](TImage &i) { return plain(i.grab().toImage()); };
    QCOMPARE(shown(drawn), dpr > 1 ? drawn.Display() : drawn.Bitmap());

    QImage picture(40, 30, QImage::Format_RGB32), finer(80, 60, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    for (int y = 0; y < finer.height(); ++y)
        for (int x = 0; x < finer.width(); ++x)
            finer.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture@2x.png"));
    QVERIFY(finer.save(file));
    TImage loaded;
    loaded.SetPicture(picture, file);
    loaded.resize(picture.size());
    const QImage seen = shown(loaded);
    if (dpr == 1) {
        QCOMPARE(seen, picture);
        QVERIFY(loaded.Display().isNull());
        return;
    }
    const QSize device(qRound(picture.width() * dpr), qRound(picture.height() * dpr));
    QCOMPARE(loaded.Display().size(), device);
    QCOMPARE(seen, plain(loaded.Display()));
    if (dpr != std::floor(dpr))
        QCOMPARE(plain(loaded.Display()), plain(QImage(file).scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

// New bitmaps of one size start from one white picture: each is white to
// whoever reads it, and drawing on one leaves the others as they are.
void TestCanvas::newBitmapsAreWhiteAndApart()
{
    QImage white(50, 30, QImage::Format_RGB32);
    white.fill(Qt::white);
    TImage a, b, c, other;
    for (TImage *i : {&a, &b, &c})
        i->resize(50, 30);
    other.resize(20, 10);
    for (TImage *i : {&a, &b, &c, &other})
        i->Canvas().Pen().Width = 2;
    QCOMPARE(a.Bitmap(), white);
    QCOMPARE(a.Bitmap().format(), QImage::Format_RGB32);
    QCOMPARE(other.Bitmap().size(), QSize(20, 10));
    QCOMPARE(other.Bitmap().pixel(19, 9), qRgb(255, 255, 255));

    a.Canvas().Pen().Color = clRed;
    a.Canvas().MoveTo(0, 5);
    a.Canvas().LineTo(50, 5);
    b.Canvas().Rectangle(10, 10, 20, 20);
    QCOMPARE(a.Bitmap().pixel(7, 5), qRgb(255, 0, 0));
    QCOMPARE(b.Bitmap().pixel(10, 10), qRgb(0, 0, 0));
    QCOMPARE(b.Bitmap().pixel(7, 5), qRgb(255, 255, 255));
    QCOMPARE(c.Bitmap(), white);
    // Painted, the untouched one shows white too.
    c.Canvas();
    QImage shot(50, 30, QImage::Format_RGB32);
    shot.fill(Qt::black);
    c.render(&shot);
    QCOMPARE(shot, white);
    c.Canvas().MoveTo(0, 0);
    c.Canvas().LineTo(1, 0);
    QCOMPARE(c.Bitmap().pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(b.Bitmap().pixel(0, 0), qRgb(255, 255, 255));
}

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
