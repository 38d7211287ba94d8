// What Draw puts on the canvas, read from the recorded canvas calls, and a
// few pixels of the real bitmap for the layering.
#include <plots/UFunction.h>

#include <rtl/Math.h>

#include <QTest>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

using vcl::TCanvasCall;
using Kind = TCanvasCall::Kind;

// QVariant has no built-in long double, so the data tables could not carry one through addColumn
// and QFETCH without this. The macro has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(long double)

namespace {

// qRgb sets alpha to 255, so these equal what QImage::pixel returns for an opaque pixel and can be
// compared with == directly.
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// One Draw's calls, split into its steps by their order and pens.
struct Drawing {
    // The scale and marker groups hold three calls per tick (MoveTo, LineTo, TextOut), so their
    // size is three times that of the matching label list below. Groups a Draw did not reach stay
    // empty.
    std::vector<TCanvasCall> clear, axes, xScale, yUp, yDown, markers, title, curve;
    QStringList xLabels, yUpLabels, yDownLabels, markerLabels;
};

// Walks the recording once with a single index and relies on the order clear, axes, ticks and
// markers, title, curve. A recording cut short by an exception splits as well: the later groups
// are simply left empty.
Drawing Split(const std::vector<TCanvasCall> &calls)
{
    Drawing d;
    std::size_t i = 0;
    // The bounds check lets the lookups below ask for calls i + 1 and i + 2 near the end of a
    // short recording.
    const auto at = [&](std::size_t k, Kind kind) { return k < calls.size() && calls[k].kind == kind; };
    if (at(i, Kind::Rectangle))
        d.clear.push_back(calls[i++]);
    // The cap of four matters because the ticks that follow start with black pen calls too;
    // without it the first scale would be taken for axes.
    for (int n = 0; n < 4 && i < calls.size() && calls[i].pen.Color == vcl::clBlack && calls[i].kind != Kind::TextOut; ++n)
        d.axes.push_back(calls[i++]);
    // A tick or marker is recognised by its three kinds in a row. The title ends the loop, being a
    // TextOut with no line before it, and so keeps the curve's own MoveTo and LineTo calls out of
    // the groups.
    while (at(i, Kind::MoveTo) && at(i + 1, Kind::LineTo) && at(i + 2, Kind::TextOut)) {
        const TCanvasCall &text = calls[i + 2];
        std::vector<TCanvasCall> *group = &d.yDown;
        QStringList *labels = &d.yDownLabels;
        // The dotted pen is tested first because marker labels end in " pm" as well and would
        // otherwise land in the x scale. The pen is read from the LineTo.
        if (calls[i + 1].pen.Style == vcl::psDot) {
            group = &d.markers;
            labels = &d.markerLabels;
        } else if (text.text.endsWith(QStringLiteral(" pm"))) {
            group = &d.xScale;
            labels = &d.xLabels;
        } else if (text.x1 == 10) {
            // Labels above zero start at column 10 and those below at column 5, which is the
            // default group. An x label may happen to start at column 10 too, so the " pm" test
            // has to come before this one.
            group = &d.yUp;
            labels = &d.yUpLabels;
        }
        group->insert(group->end(), calls.begin() + i, calls.begin() + i + 3);
        *labels << text.text;
        i += 3;
    }
    if (at(i, Kind::TextOut))
        d.title.push_back(calls[i++]);
    // Whatever is left counts as curve, so a stray call after the title shows up as a wrong curve
    // size instead of being dropped.
    d.curve.assign(calls.begin() + i, calls.end());
    return d;
}

struct Window {
    long double xMin, xMax, yMin, yMax;
};

QStringList Labels(const TScale &scale)
{
    QStringList out;
    for (const TTick &t : scale.ticks)
        out << t.label;
    return out;
}

// Turns the exception type into a string that a data table can hold. Another exception yields its
// message, so a failed comparison shows what was raised.
QString Name(const std::exception &e)
{
    if (dynamic_cast<const rtl::EZeroDivide *>(&e))
        return QStringLiteral("EZeroDivide");
    if (dynamic_cast<const rtl::EInvalidOp *>(&e))
        return QStringLiteral("EInvalidOp");
    if (dynamic_cast<const rtl::EOverflow *>(&e))
        return QStringLiteral("EOverflow");
    return QString::fromUtf8(e.what());
}

} // namespace

// Each test takes a plot from Plot, draws through DrawAndSplit or directly, and checks the groups.
// The plot is a local of the test function, so it is gone before cleanup deletes its parent
// widget.
class TestFunctionDraw : public QObject {
    Q_OBJECT
private slots:
    // The expected labels are written with a decimal comma, such as "0,2", so the separator is
    // fixed here rather than left to the environment.
    void initTestCase() { rtl::SetDecimalSeparator(','); }
    // Qt Test calls init and cleanup around each data row, not just around each test function, so
    // no widget is carried over from row to row.
    void init() { parent = new QWidget; }
    void cleanup() { delete parent; }

    void freshPlot();
    void freshPlotPixels();
    void columnPicks_data();
    void columnPicks();
    void curveStart_data();
    void curveStart();
    void xLabels_data();
    void xLabels();
    void yLabels_data();
    void yLabels();
    void drawsTheComputedScales_data();
    void drawsTheComputedScales();
    void scaleFaults_data();
    void scaleFaults();
    void tickBounds_data();
    void tickBounds();
    void markers_data();
    void markers();
    void markersOnAwkwardEncodings_data();
    void markersOnAwkwardEncodings();
    void markerLabels_data();
    void markerLabels();
    void markerGeometry();
    void canvasState_data();
    void canvasState();
    void failures_data();
    void failures();
    void layering();

private:
    // Plot of w x h with a recorder; samples and window to be set by the test.
    std::unique_ptr<TFunction> Plot(int w, int h)
    {
        // The constructor takes the height before the width, the reverse of this helper's own
        // parameters. Most tests use a plot that is not square, so a swap would show.
        auto f = std::make_unique<TFunction>(parent, 0, 0, h, w);
        calls.clear();
        // The plot is given the address of the member vector, which outlives it. Tests therefore
        // clear calls and must not replace it with a local.
        f->Canvas().SetRecorder(&calls);
        return f;
    }
    static void SetWindow(TFunction &f, Window w)
    {
        f.SetWindow(w.xMin, w.xMax, w.yMin, w.yMax);
    }
    // Clearing first makes the result that of one Draw alone, even on a plot already drawn. If
    // Draw raises, nothing is split, which is why the tests that expect an exception call Draw
    // themselves and read calls afterwards.
    Drawing DrawAndSplit(TFunction &f, const QString &title = QStringLiteral("T"))
    {
        calls.clear();
        f.Draw(title);
        return Split(calls);
    }

    QWidget *parent = nullptr;
    std::vector<TCanvasCall> calls;
};

void TestFunctionDraw::freshPlot()
{
    // Neither window nor samples are set here, so the test pins the defaults: both axes run from
    // -1 to 1, which puts zero at column 200 and row 150 of 400 x 300, and the samples are flat at
    // zero.
    auto f = Plot(400, 300);
    const Drawing d = DrawAndSplit(*f, QStringLiteral("H:  -13,6057 eV"));

    QCOMPARE(d.clear.size(), std::size_t(1));
    QCOMPARE(QRect(QPoint(d.clear[0].x1, d.clear[0].y1), QPoint(d.clear[0].x2, d.clear[0].y2)),
             QRect(QPoint(0, 0), QPoint(400, 300)));

    QCOMPARE(d.axes.size(), std::size_t(4));
    // x2, y2 is where the pen stands after a call, so these four points give the x axis from left
    // to right and then the y axis from bottom to top.
    const QList<QPoint> axes{{d.axes[0].x2, d.axes[0].y2},
                             {d.axes[1].x2, d.axes[1].y2},
                             {d.axes[2].x2, d.axes[2].y2},
                             {d.axes[3].x2, d.axes[3].y2}};
    QCOMPARE(axes, (QList<QPoint>{{0, 150}, {400, 150}, {200, 300}, {200, 0}}));

    // The odd label in the middle is the zero tick. Ticks come from a running sum of the step 0.2,
    // which misses zero by about 2^-65 metres, or 2.71E-8 pm. The test expects this rounding
    // residue, so a different way of summing changes the label.
    QCOMPARE(d.xLabels,
             (QStringList{"-800000000000 pm", "-600000000000 pm", "-400000000000 pm", "-200000000000 pm",
                          "-2,71050543121376E-8 pm", "200000000000 pm", "400000000000 pm", "600000000000 pm",
                          "800000000000 pm", "1000000000000 pm"}));
    QCOMPARE(d.yUpLabels, (QStringList{"0,2", "0,4", "0,6", "0,8"}));
    QCOMPARE(d.yDownLabels, (QStringList{"-0,2", "-0,4", "-0,6", "-0,8"}));
    QVERIFY(d.markerLabels.isEmpty());

    QCOMPARE(d.title.size(), std::size_t(1));
    QCOMPARE(QPoint(d.title[0].x1, d.title[0].y1), QPoint(10, 5));
    QCOMPARE(d.title[0].text, QStringLiteral("H:  -13,6057 eV"));
    QCOMPARE(d.title[0].font.Size, 16);
    QCOMPARE(d.title[0].font.Style, vcl::Styles(vcl::fsUnderline));

    // A red line on row 150 from column 200 to 400, one segment a column.
    QCOMPARE(d.curve.size(), std::size_t(201));
    QCOMPARE(int(d.curve[0].kind), int(Kind::MoveTo));
    QCOMPARE(QPoint(d.curve[0].x1, d.curve[0].y1), QPoint(200, 150));
    for (std::size_t j = 1; j < d.curve.size(); ++j) {
        QCOMPARE(int(d.curve[j].kind), int(Kind::LineTo));
        QCOMPARE(QPoint(d.curve[j].x2, d.curve[j].y2), QPoint(200 + int(j), 150));
        QCOMPARE(d.curve[j].pen.Color, vcl::clRed);
    }
    QCOMPARE(f->Title(), QStringLiteral("H:  -13,6057 eV"));
    // Px and Py keep the last point that was mapped as a column and row. For x they hold the
    // column of zero, where the curve begins, not the last column of the curve.
    QCOMPARE(f->Px(), 200);
    QCOMPARE(f->Py(), 150);
}

void TestFunctionDraw::freshPlotPixels()
{
    auto f = Plot(400, 300);
    f->Draw(QStringLiteral("H:  -13,6057 eV"));
    const QImage &b = f->Bitmap();
    // The pen is two pixels wide, so the frame covers the two outermost rows and columns. The
    // white points below start at the third pixel inward, for instance 2,2 against 1,1.
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(399, 0), QPoint(398, 1), QPoint(0, 299), QPoint(398, 298),
                           QPoint(100, 299)})
        QVERIFY2(b.pixel(p) == kBlack, qPrintable(QStringLiteral("frame at %1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint p : {QPoint(2, 2), QPoint(300, 250), QPoint(300, 152), QPoint(397, 100), QPoint(100, 297)})
        QVERIFY2(b.pixel(p) == kWhite, qPrintable(QStringLiteral("white at %1,%2").arg(p.x()).arg(p.y())));
    // The two-pixel line on row 150 covers rows 150 and 151; row 152 was checked as white above.
    for (const QPoint p : {QPoint(200, 150), QPoint(201, 151), QPoint(300, 150), QPoint(399, 151)})
        QVERIFY2(b.pixel(p) == kRed, qPrintable(QStringLiteral("curve at %1,%2").arg(p.x()).arg(p.y())));
    QCOMPARE(b.pixel(150, 150), kBlack); // the x axis left of the curve
}

// The samples are -i on a window whose rows equal -y, so each segment's end
// row is the index the column picked.
void TestFunctionDraw::columnPicks_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("width");
    QTest::addColumn<long double>("xMin");
    QTest::addColumn<int>("c0");
    QTest::addColumn<QList<QPoint>>("picks"); // (t - c0, index)
    QTest::addColumn<int>("stride");          // non-zero: every pick is stride * (t - c0)
    // Column t picks index t * 100 / 400 rounded to the nearest, with ties to even: t = 2 gives
    // 0.5 and picks 0, t = 6 gives 1.5 and picks 2, t = 10 gives 2.5 and picks 2, t = 14 gives 3.5
    // and picks 4.
    QTest::newRow("count100_over400_tiesToEven")
        << 100 << 400 << 0.0L << 0 << QList<QPoint>{{1, 0}, {2, 0}, {3, 1}, {6, 2}, {10, 2}, {14, 4}, {400, 100}} << 0;
    // Zero lies at 0.05 / 1.05 * 840 = column 40. The remaining 800 columns share 100000 samples,
    // exactly 125 a column, so no rounding is involved and each pick can be checked.
    QTest::newRow("count100000_over800_from40") << 100000 << 840 << -1.0L / 20 << 40 << QList<QPoint>{} << 125;
    // At the last column index times count is 2400 * 1000000 = 2.4e9, more than a 32-bit int
    // holds, so a product taken in int would overflow. Column 1 gives 416.67 and picks 417.
    QTest::newRow("count1000000_over2400_64bitProduct")
        << 1000000 << 2400 << 0.0L << 0 << QList<QPoint>{{1, 417}, {3, 1250}, {1201, 500417}, {2400, 1000000}} << 0;
}

void TestFunctionDraw::columnPicks()
{
    QFETCH(int, count);
    QFETCH(int, width);
    QFETCH(long double, xMin);
    QFETCH(int, c0);
    QFETCH(QList<QPoint>, picks);
    QFETCH(int, stride);
    auto f = Plot(width, 10);
    f->SetCount(count);
    long double *v = f->WritableSamples().data();
    // Samples run from 0 to count inclusive, so there are count + 1 of them, and the last column
    // reads the final one.
    for (int i = 0; i <= count; ++i)
        v[i] = -i;
    SetWindow(*f, {xMin, 1, -10, 0});
    const Drawing d = DrawAndSplit(*f);

    QCOMPARE(f->Px(), c0);
    // One MoveTo at column c0 and one LineTo for each column after it up to the width, which
    // itself lies just outside the bitmap.
    QCOMPARE(d.curve.size(), std::size_t(width - c0 + 1));
    QCOMPARE(QPoint(d.curve[0].x1, d.curve[0].y1), QPoint(c0, 0));
    int previous = 0;
    for (int j = 1; j <= width - c0; ++j) {
        const TCanvasCall &line = d.curve[std::size_t(j)];
        QCOMPARE(line.x2, c0 + j);
        // Rows may lie far below the ten-row bitmap, up to a million here. The recorder still
        // holds the coordinates, so the picks can be read back. They must not step backwards from
        // one column to the next.
        QVERIFY(line.y2 >= previous && line.y2 <= count);
        if (stride)
            QCOMPARE(line.y2, stride * j);
        previous = line.y2;
    }
    // The curve has to end on the last sample; rounding down at the right edge would stop one
    // short.
    QCOMPARE(previous, count);
    for (const QPoint &p : picks)
        QVERIFY2(d.curve[std::size_t(p.x())].y2 == p.y(), qPrintable(QStringLiteral("column %1").arg(p.x())));
    QCOMPARE(f->Py(), count);
}

void TestFunctionDraw::curveStart_data()
{
    QTest::addColumn<long double>("xMin");
    QTest::addColumn<long double>("xMax");
    // The three columns use sentinels because a far-off zero makes the exact numbers depend on
    // rounding: the test then derives segments and first column from the Px it reads back.
    QTest::addColumn<int>("c0");          // INT32_MIN: pinned far left
    QTest::addColumn<int>("segments");    // -1: Width - c0
    QTest::addColumn<int>("firstColumn"); // INT_MAX: c0 + 1
    // With xMin above xMax zero maps to (0 - 2) / (1 - 2) * 400 = 800, right of the 400 columns.
    // The loop has nothing to do and just the MoveTo is recorded.
    QTest::newRow("zeroBeyondRightEdge_noSegment") << 2.0L << 1.0L << 800 << 0 << 0;
    // Zero maps to -0.5 / 0.5 * 400 = -400, so 800 segments lead from there to column 400, half of
    // them outside the picture.
    QTest::newRow("zeroLeftOfPicture_loopFromNegativeColumn") << 0.5L << 1.0L << -400 << 800 << -399;
    // 65000 columns left of the bitmap: still every one of them.
    QTest::newRow("zeroFarLeft_underSkipLimit") << 162.5L / 163.5L << 1.0L << -65000 << -1 << INT_MAX;
    // Millions of columns away: the loop starts at column -1.
    QTest::newRow("zeroFarLeft_hiddenColumnsSkipped") << 1.0L - 0x1p-40L << 1.0L << INT32_MIN << 402 << -1;
}

void TestFunctionDraw::curveStart()
{
    QFETCH(long double, xMin);
    QFETCH(long double, xMax);
    QFETCH(int, c0);
    QFETCH(int, segments);
    QFETCH(int, firstColumn);
    auto f = Plot(400, 300);
    f->SetCount(1000);
    SetWindow(*f, {xMin, xMax, -1, 1});
    const Drawing d = DrawAndSplit(*f);
    // Beyond 2^16 hidden columns they are skipped, not walked: whatever the
    // window, the curve is bounded by that plus one call per column.
    QVERIFY(d.curve.size() <= (1u << 16) + 400 + 3);
    if (c0 == INT32_MIN)
        QCOMPARE(f->Px(), INT32_MIN);
    else
        QVERIFY2(std::abs(f->Px() - c0) <= 1, qPrintable(QString::number(f->Px())));
    if (segments == -1)
        segments = 400 - f->Px();
    if (firstColumn == INT_MAX)
        firstColumn = f->Px() + 1;
    int lines = 0;
    // The curve also holds a MoveTo, so segments are counted by kind rather than taken from the
    // size.
    for (const TCanvasCall &c : d.curve)
        lines += c.kind == Kind::LineTo;
    QCOMPARE(lines, segments);
    QCOMPARE(f->Py(), 150);
    // Without a segment the search below would return end, and reading through it would be
    // undefined, so the test stops here.
    if (segments == 0) {
        QCOMPARE(d.curve.size(), std::size_t(1));
        return;
    }
    const auto first = std::find_if(d.curve.begin(), d.curve.end(), [](const TCanvasCall &c) { return c.kind == Kind::LineTo; });
    QCOMPARE(first->x2, firstColumn);
    QCOMPARE(first->x1, first->x2 - 1); // it starts from the previous column's point
    // Although the line begins off the bitmap, its visible part must reach from the first column
    // to the last.
    QCOMPARE(f->Bitmap().pixel(0, 150), kRed);
    QCOMPARE(f->Bitmap().pixel(399, 151), kRed);
}

void TestFunctionDraw::xLabels_data()
{
    QTest::addColumn<long double>("xMin");
    QTest::addColumn<long double>("xMax");
    QTest::addColumn<QStringList>("labels");
    // This comes to 3.9e-10 m, or 390 pm. The ticks are 100 pm apart, so three fit, while the next
    // row with an upper end of 210 pm gets a step of 20 pm.
    const long double hydrogen = 3 * 1.3L * 1e-10L;
    QTest::newRow("hydrogenGroundState") << -hydrogen / 20 << hydrogen << QStringList{"100 pm", "200 pm", "300 pm"};
    QTest::newRow("from0to210pm") << 0.0L << 2.1e-10L
                                  << QStringList{"20 pm", "40 pm", "60 pm", "80 pm", "100 pm",
                                                 "120 pm", "140 pm", "160 pm", "180 pm", "200 pm"};
    // The step follows XMax and not the width of the range. Here it is 2, so the first tick after
    // 10 is 12, already beyond 10.1, and it is drawn nevertheless.
    QTest::newRow("firstTickNotBelowXMax_drawnAlone") << 10.0L << 10.1L << QStringList{"12000000000000 pm"};
}

void TestFunctionDraw::xLabels()
{
    QFETCH(long double, xMin);
    QFETCH(long double, xMax);
    QFETCH(QStringList, labels);
    // The scale is computed from a bare area without a plot or canvas: the window in the order
    // xMin, xMax, yMin, yMax, then width and height.
    const TScale scale = XScale({xMin, xMax, -1, 1, 400, 300});
    QVERIFY(!scale.fault);
    QCOMPARE(Labels(scale), labels);
    // Each label hangs 10 pixels left of its tick, under the tick's end.
    for (const TTick &t : scale.ticks) {
        QCOMPARE(t.from.x(), t.to.x());
        QCOMPARE(t.labelAt, t.to - QPoint(10, 0));
        // With y from -1 to 1 and a height of 300 the x axis is row 150, so each tick must cross
        // it.
        QVERIFY(t.from.y() < 150 && t.to.y() > 150);
    }
}

void TestFunctionDraw::yLabels_data()
{
    // yMax comes before yMin in this table, unlike in TPlotArea and Window; the test puts them in
    // the right order when it builds the area.
    QTest::addColumn<long double>("yMax");
    QTest::addColumn<long double>("yMin");
    QTest::addColumn<QStringList>("up");
    QTest::addColumn<QStringList>("down");
    const QStringList psiUp{"2E14", "4E14", "6E14", "8E14", "1E15", "1,2E15", "1,4E15"};
    const QStringList fromYMin{"-2E13", "-4E13", "-6E13", "-8E13", "-1E14", "-1,2E14"};
    // The step 0.02 taken from yMax also serves below zero. yMin is about -0.0091, so not even the
    // first tick at -0.02 fits and the lower list is empty.
    QTest::newRow("wPlot") << 0.11L << -0.1L / 11 << QStringList{"0,02", "0,04", "0,06", "0,08", "0,1"} << QStringList{};
    // The step is 0.002. The upper ticks stop at 0.008 because 0.01 is the end itself, and the
    // lower ones stop there because -0.01 lies past -0.0091.
    QTest::newRow("wmaxOnePercent") << 0.01L << -0.1L / 11 << QStringList{"0,002", "0,004", "0,006", "0,008"}
                                    << QStringList{"-0,002", "-0,004", "-0,006", "-0,008"};
    QTest::newRow("psiPositive") << 1.465625e15L << -1.465625e15L / 11 << psiUp << QStringList{};
    QTest::newRow("psiBelowZero_sameStep") << 1.465625e15L << -5e14L << psiUp << QStringList{"-2E14", "-4E14"};
    QTest::newRow("unitWindow_noTickAtEnds") << 1.0L << -1.0L << QStringList{"0,2", "0,4", "0,6", "0,8"}
                                             << QStringList{"-0,2", "-0,4", "-0,6", "-0,8"};
    // No range above zero: the ticks below take the step of -YMin.
    QTest::newRow("yMaxZero_stepOfYMin") << 0.0L << -1.3e14L << QStringList{} << fromYMin;
    QTest::newRow("yMaxNegative_stepOfYMin") << -1.0L << -1.3e14L << QStringList{} << fromYMin;
    // About 6.5e14 ticks with the step 0.2: the step of -YMin instead.
    QTest::newRow("yMaxOneYMinHuge_stepOfYMin") << 1.0L << -1.3e14L << QStringList{"0,2", "0,4", "0,6", "0,8"} << fromYMin;
}

void TestFunctionDraw::yLabels()
{
    QFETCH(long double, yMax);
    QFETCH(long double, yMin);
    QFETCH(QStringList, up);
    QFETCH(QStringList, down);
    const TPlotArea area{-1, 1, yMin, yMax, 400, 300};
    const TScale above = YScaleAbove(area), below = YScaleBelow(area);
    QVERIFY(!above.fault && !below.fault);
    QCOMPARE(Labels(above), up);
    QCOMPARE(Labels(below), down);
    // Positive ticks reach 3 pixels further right; labels at 10 and 5, 5 above.
    for (const TTick &t : above.ticks) {
        QCOMPARE(t.from.y(), t.to.y());
        // Zero is column 200 in this area, so a positive tick runs from 6 pixels right of the axis
        // to 4 pixels left of it.
        QCOMPARE(t.from.x(), 206);
        QCOMPARE(t.to.x(), 196);
        QCOMPARE(t.labelAt, QPoint(10, t.from.y() - 5));
    }
    for (const TTick &t : below.ticks) {
        QCOMPARE(t.from.y(), t.to.y());
        QCOMPARE(t.from.x(), 203);
        QCOMPARE(t.to.x(), 196);
        QCOMPARE(t.labelAt, QPoint(5, t.from.y() - 5));
    }
}

// Draw puts the scales on the canvas exactly as the functions give them,
// x first, then y above and below zero.
void TestFunctionDraw::drawsTheComputedScales_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<double>>("window"); // xmin xmax ymin ymax
    const double h = 3 * 1.3e-10;
    QTest::newRow("wPlot") << QSize(1200, 500) << QList<double>{-h / 20, h, -1.0 / 110, 0.11};
    QTest::newRow("psiBelowZero") << QSize(400, 300) << QList<double>{-h / 20, h, -0.3, 0.56};
    // On a bitmap 20 pixels wide an x tick left of column 10 gets its label at a negative x. The
    // recorder keeps such calls, so the comparison covers them too.
    QTest::newRow("labelsOffTheBitmap") << QSize(20, 10) << QList<double>{-1e-10, 2e-9, -5, 4};
    QTest::newRow("onlyBelowZero") << QSize(400, 300) << QList<double>{-1, 1, -1.3e14, 0};
}

void TestFunctionDraw::drawsTheComputedScales()
{
    QFETCH(QSize, size);
    QFETCH(QList<double>, window);
    auto f = Plot(size.width(), size.height());
    SetWindow(*f, {window[0], window[1], window[2], window[3]});
    const Drawing d = DrawAndSplit(*f);
    // Taking the area from the plot makes both sides work from the same window and size, so the
    // comparison can be exact with no tolerance for rounding.
    const TPlotArea area = f->Area();
    const auto same = [](const std::vector<TCanvasCall> &drawn, const TScale &scale) {
        // The size check guards the indexing below, which reads three calls for each tick.
        if (drawn.size() != 3 * scale.ticks.size())
            return false;
        for (std::size_t k = 0; k < scale.ticks.size(); ++k) {
            const TTick &t = scale.ticks[k];
            const TCanvasCall &move = drawn[3 * k], &line = drawn[3 * k + 1], &text = drawn[3 * k + 2];
            if (QPoint(move.x1, move.y1) != t.from || QPoint(line.x2, line.y2) != t.to ||
                QPoint(text.x1, text.y1) != t.labelAt || text.text != t.label)
                return false;
        }
        return true;
    };
    QVERIFY(same(d.xScale, XScale(area)));
    QVERIFY(same(d.yUp, YScaleAbove(area)));
    QVERIFY(same(d.yDown, YScaleBelow(area)));
}

// A scale that cannot be computed says so and keeps the ticks before the
// fault, so that Draw leaves the picture as far as it got.
void TestFunctionDraw::scaleFaults_data()
{
    QTest::addColumn<QList<double>>("window"); // xmin xmax ymin ymax
    QTest::addColumn<QString>("xFault");
    QTest::addColumn<QString>("belowFault");
    QTest::newRow("xMaxZero_logOfZero") << QList<double>{-1, 0, -1, 1} << "EZeroDivide" << "";
    QTest::newRow("xMaxNegative_logOfNegative") << QList<double>{-2, -1, -1, 1} << "EInvalidOp" << "";
    // 2^64 does not fit a 64-bit integer, and the scale reports that as an invalid operation
    // instead of going on with a wrapped value.
    QTest::newRow("xMinBeyond64Bits") << QList<double>{0x1p64, 1, -1, 1} << "EInvalidOp" << "";
    // The x ticks cross the row of y = 0, and finding that row divides by yMax - yMin, which is
    // zero. This is why equal y ends stop the x scale as well.
    QTest::newRow("equalYEnds_belowZero") << QList<double>{-1, 1, -1, -1} << "EZeroDivide" << "EZeroDivide";
    // yMin is 1, so there is no tick below zero to map to a row. The division by zero is not
    // reached and the lower scale reports no fault.
    QTest::newRow("equalYEnds_aboveZero_noTickBelow") << QList<double>{-1, 1, 1, 1} << "EZeroDivide" << "";
    QTest::newRow("fine") << QList<double>{-1, 1, -1, 1} << "" << "";
}

void TestFunctionDraw::scaleFaults()
{
    QFETCH(QList<double>, window);
    QFETCH(QString, xFault);
    QFETCH(QString, belowFault);
    const TPlotArea area{window[0], window[1], window[2], window[3], 400, 300};
    const auto raised = [](const TScale &s) {
        if (!s.fault)
            return QString();
        // An exception_ptr reveals its type only when rethrown, so the stored fault is raised
        // again to get its name.
        try {
            std::rethrow_exception(s.fault);
        } catch (const std::exception &e) {
            return Name(e);
        }
    };
    const TScale x = XScale(area), below = YScaleBelow(area);
    QCOMPARE(raised(x), xFault);
    QCOMPARE(raised(below), belowFault);
    // Each x fault in the table arises before the first tick is complete, so nothing may have been
    // kept.
    if (x.fault)
        QVERIFY(x.ticks.empty());
}

// Both sides of the bounds on the tick counts: up to 1000 ticks a scale part
// keeps its running sum; beyond, the y ticks below zero take the step of
// -YMin and the x scale is left out. Each Draw ends promptly.
void TestFunctionDraw::tickBounds_data()
{
    QTest::addColumn<long double>("xMin");
    QTest::addColumn<long double>("xMax");
    QTest::addColumn<long double>("yMin");
    QTest::addColumn<int>("xTicks");
    QTest::addColumn<int>("downTicks");
    QTest::addColumn<QString>("firstDown");
    QTest::addColumn<QString>("lastDown");
    // 150.1 / 0.2 = 750.5, so 750 ticks are drawn and the last one is at -150.
    QTest::newRow("yBelow_750ticks_stepKept") << -1.0L << 1.0L << -150.1L << 10 << 750 << "-0,2" << "-150";
    // 250 / 0.2 would give 1250 ticks, over the bound of 1000. The step of 250 is 20, which leaves
    // 12 ticks, the last at -240 because the end itself gets none.
    QTest::newRow("yBelow_1250ticks_stepOfYMin") << -1.0L << 1.0L << -250.0L << 10 << 12 << "-20" << "-240";
    // An XMax of 0.011 gives the step 0.002, and 1.011 / 0.002 = 505.5. With xMin at -3 in the
    // next row it is 1505.5, past the bound.
    QTest::newRow("x_505ticks_drawn") << -1.0L << 0.011L << -1.0L << 505 << 4 << "-0,2" << "-0,8";
    QTest::newRow("x_1505ticks_leftOut") << -3.0L << 0.011L << -1.0L << 0 << 4 << "-0,2" << "-0,8";
    // x + 0.2 == x out there: a running sum would never reach XMax.
    QTest::newRow("x_runningSumStalls_leftOut") << -9e18L << 1.0L << -1.0L << 0 << 4 << "-0,2" << "-0,8";
}

void TestFunctionDraw::tickBounds()
{
    QFETCH(long double, xMin);
    QFETCH(long double, xMax);
    QFETCH(long double, yMin);
    QFETCH(int, xTicks);
    QFETCH(int, downTicks);
    QFETCH(QString, firstDown);
    QFETCH(QString, lastDown);
    auto f = Plot(400, 300);
    SetWindow(*f, {xMin, xMax, yMin, 1});
    const Drawing d = DrawAndSplit(*f);
    // The drawing is bounded: every tick is one line and a label, and the
    // curve after the title takes at most one call per column.
    QCOMPARE(d.xScale.size(), static_cast<std::size_t>(3 * xTicks));
    QCOMPARE(d.yDown.size(), static_cast<std::size_t>(3 * downTicks));
    QVERIFY(d.curve.size() <= 400 + 2);
    QCOMPARE(d.xLabels.size(), xTicks);
    QCOMPARE(d.yUpLabels, (QStringList{"0,2", "0,4", "0,6", "0,8"}));
    // QCOMPARE leaves the test when the count is wrong, so first and last below are not called on
    // an empty list.
    QCOMPARE(d.yDownLabels.size(), downTicks);
    QCOMPARE(d.yDownLabels.first(), firstDown);
    QCOMPARE(d.yDownLabels.last(), lastDown);
    QVERIFY(!d.title.empty()); // the drawing went on to the end
}

void TestFunctionDraw::markers_data()
{
    QTest::addColumn<QList<double>>("samples");
    QTest::addColumn<QStringList>("labels"); // sample i is at i pm
    QTest::newRow("onePeakAtIndex2") << QList<double>{0, 1, 2, 1, 0} << QStringList{"2 pm"};
    QTest::newRow("highestAtIndex1_notExamined") << QList<double>{0, 3, 2, 1, 0, 0} << QStringList{};
    QTest::newRow("highestAtCountMinus1_notExamined") << QList<double>{0, 0, 1, 2, 3, 0} << QStringList{};
    QTest::newRow("highestAtCount_notExamined") << QList<double>{0, 1, 2, 3, 4, 5} << QStringList{};
    // A peak must be strictly higher than both neighbours, and two equal tops rule each other out.
    QTest::newRow("flatTop_none") << QList<double>{0, 1, 2, 2, 1, 0} << QStringList{};
    // Peaks are reported in index order, whatever their height. With count 8 the last index
    // examined is 6, which is a peak here.
    QTest::newRow("severalAscending_upToCountMinus2") << QList<double>{0, 0, 2, 0, 3, 0, 1, 0, 0}
                                                      << QStringList{"2 pm", "4 pm", "6 pm"};
    QTest::newRow("peakBelowZero") << QList<double>{-3, -3, -1, -3, -3} << QStringList{"2 pm"};
    // Count 1000 over 500 columns: the curve reads even samples only, so the
    // NaN at 5 is never mapped.
    QList<double> nan(1001, 0.0);
    // Samples 4 and 6 top their outer neighbours, but a comparison with NaN is false, so neither
    // of them nor the NaN itself becomes a peak. Sample 20 shows that the search goes on
    // afterwards.
    nan[4] = 1;
    nan[5] = NAN;
    nan[6] = 1;
    nan[20] = 1;
    QTest::newRow("nan_noMarkerAtOrBesideIt") << nan << QStringList{"20 pm"};
}

void TestFunctionDraw::markers()
{
    QFETCH(QList<double>, samples);
    QFETCH(QStringList, labels);
    auto f = Plot(500, 300);
    const int count = int(samples.size()) - 1;
    f->SetCount(count);
    for (int i = 0; i <= count; ++i)
        f->SetValues(i, samples[i]);
    // The window ends at count picometres, which puts sample i at exactly i pm and lets the label
    // name the index.
    SetWindow(*f, {0, count * 1e-12L, -4, 4});
    const Drawing d = DrawAndSplit(*f);
    QCOMPARE(d.markerLabels, labels);
}

// Samples given bit by bit as x87 extended reals (significand, sign and
// exponent): the markers must be exactly those of the plain comparisons,
// whatever shortcut the search takes.
namespace {
struct Raw {
    quint64 significand;
    quint16 signExponent;
};
// Lays the samples out as x86-64 stores long double: 8 bytes of significand, 2 of sign and
// exponent, then 6 of padding left at zero. It assumes 16 bytes a sample and little-endian order.
QByteArray Encode(std::initializer_list<Raw> samples)
{
    QByteArray bytes(qsizetype(samples.size()) * 16, '\0');
    char *p = bytes.data();
    for (const Raw &r : samples) {
        std::memcpy(p, &r.significand, 8);
        std::memcpy(p + 8, &r.signExponent, 2);
        p += 16;
    }
    return bytes;
}
// The extended format stores its leading integer bit explicitly, so 1.0 has just the top bit set,
// with the biased exponent 0x3FFF. Sign bit 0x8000 is added to the exponent word for negative
// values.
constexpr quint64 kOne = 0x8000000000000000ull;
constexpr Raw kZero{0, 0}, kMinusZero{0, 0x8000}, kOneR{kOne, 0x3FFF}, kMinusOne{kOne, 0xBFFF},
    kMinusThree{0xC000000000000000ull, 0xC000};
} // namespace

void TestFunctionDraw::markersOnAwkwardEncodings_data()
{
    QTest::addColumn<QByteArray>("samples");
    QTest::addColumn<QStringList>("labels");
    // The peak is 1 + 2^-63, which rounds to 1 as a double. A search that narrows the samples
    // first would miss it.
    QTest::newRow("peakInLowestSignificandBit")
        << Encode({kOneR, kOneR, {kOne + 1, 0x3FFF}, kOneR, kOneR}) << QStringList{"2 pm"};
    QTest::newRow("minusZeroAboveNegatives") << Encode({kMinusThree, kMinusThree, kMinusZero, kMinusThree, kMinusThree})
                                             << QStringList{"2 pm"};
    // Ordering by raw bits would put +0 above -0 and report peaks at 2 and 6. As numbers they are
    // equal, so both are flat tops.
    QTest::newRow("zerosOfBothSignsAreEqual")
        << Encode({kMinusOne, kMinusOne, kZero, kMinusZero, kMinusOne, kMinusZero, kZero, kMinusOne, kMinusOne})
        << QStringList{};
    QTest::newRow("denormalPeak") << Encode({kZero, kZero, {1, 0}, kZero, kZero}) << QStringList{"2 pm"};
    // Exponent 0 with the integer bit set: the FPU reads it with exponent 1.
    QTest::newRow("pseudoDenormalOverSmallestNormal")
        << Encode({kZero, kZero, {0xC000000000000000ull, 0}, {kOne, 1}, kZero, kZero}) << QStringList{"2 pm"};
    // Index 2 is a NaN and index 6 has a non-zero exponent without the integer bit, which the FPU
    // rejects as an operand. Comparisons with either are false, so their neighbours are no peaks.
    // Index 9 is one by value but lies at count - 1, outside the search.
    QTest::newRow("nanAndUnnormal") << Encode({kZero, kOneR, {0xC000000000000000ull, 0x7FFF}, kOneR, kZero, kOneR,
                                              {0x4000000000000000ull, 0x3FFF}, kOneR, kZero, kOneR, kZero})
                                    << QStringList{};
}

void TestFunctionDraw::markersOnAwkwardEncodings()
{
    QFETCH(QByteArray, samples);
    QFETCH(QStringList, labels);
    auto f = Plot(500, 300);
    const int count = int(samples.size() / 16) - 1;
    f->SetCount(count);
    // Copying the bytes keeps the bit patterns as given; assigning them as numbers could alter the
    // unusual ones.
    std::memcpy(f->WritableSamples().data(), samples.constData(), std::size_t(samples.size()));
    QStringList plain;
    const long double *v = f->Samples().data();
    for (int i = 2; i <= count - 2; ++i)
        if (v[i] > v[i - 1] && v[i] > v[i + 1])
            plain << QStringLiteral("%1 pm").arg(i);
    // The table is checked against the plain comparisons first, so a wrong expectation is told
    // apart from a wrong search.
    QCOMPARE(plain, labels);
    SetWindow(*f, {0, count * 1e-12L, -4, 4});
    calls.clear();
    // The recording has to survive the exception, so Draw is called directly and whatever it
    // recorded is split afterwards.
    try {
        f->Draw(QStringLiteral("T"));
    } catch (const rtl::EInvalidOp &) {
        // the curve cannot map a NaN or an infinity; the markers came first
    }
    QCOMPARE(Split(calls).markerLabels, labels);
}

void TestFunctionDraw::markerLabels_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<long double>("xMax");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");
    // Sample i lies at i * xMax / count: 13570 * 3.9e-15 m is 52.923 pm, shown with four
    // significant digits. Index 13568 gives 52.915 and rounds up to 52,92, while 13567 gives
    // 52.911 and falls to 52,91.
    QTest::newRow("hydrogen13570") << 100000 << 3.9e-10L << 13570 << QStringLiteral("52,92 pm");
    QTest::newRow("hydrogen13569") << 100000 << 3.9e-10L << 13569 << QStringLiteral("52,92 pm");
    QTest::newRow("hydrogen13568") << 100000 << 3.9e-10L << 13568 << QStringLiteral("52,92 pm");
    QTest::newRow("hydrogen13567") << 100000 << 3.9e-10L << 13567 << QStringLiteral("52,91 pm");
    QTest::newRow("hydrogenIndex2") << 100000 << 3.9e-10L << 2 << QStringLiteral("0,0078 pm");
    QTest::newRow("oneNanometre") << 4 << 2e-9L << 2 << QStringLiteral("1000 pm");
    // Half of 3e-8 m is 15000 pm. That needs five digits before the comma, one more than the label
    // keeps, so it switches to the exponent form.
    QTest::newRow("fiveDigits_scientific") << 4 << 3e-8L << 2 << QStringLiteral("1,5E4 pm");
}

void TestFunctionDraw::markerLabels()
{
    QFETCH(int, count);
    QFETCH(long double, xMax);
    QFETCH(int, index);
    QFETCH(QString, label);
    auto f = Plot(400, 300);
    f->SetCount(count);
    f->SetValues(index, 0.5L);
    // xMin is below zero, yet the samples still spread from 0 to xMax, so it must not shift the
    // label.
    SetWindow(*f, {-xMax / 20, xMax, -1, 1});
    const Drawing d = DrawAndSplit(*f);
    QCOMPARE(d.markerLabels, QStringList{label});
}

void TestFunctionDraw::markerGeometry()
{
    auto f = Plot(400, 300);
    f->SetCount(4);
    // The samples are 0, 1, 2, 1, 0. The peak at index 2 of 4 lies at x = 0.5, halfway between 0
    // and xMax.
    for (int i = 0; i <= 4; ++i)
        f->SetValues(i, 2 - std::abs(i - 2));
    SetWindow(*f, {-1.0L / 20, 1, -4, 4});
    const Drawing d = DrawAndSplit(*f);
    // x = 0.5 lies at column 0.55 / 1.05 * 400 = 209.5..., row of 0 is 150,
    // row of 2 is 75; the label sits 20 left of the column, 35 above the bottom.
    QCOMPARE(d.markers.size(), std::size_t(3));
    QCOMPARE(int(d.markers[0].kind), int(Kind::MoveTo));
    QCOMPARE(QPoint(d.markers[0].x1, d.markers[0].y1), QPoint(210, 150));
    QCOMPARE(QRect(QPoint(d.markers[1].x1, d.markers[1].y1), QPoint(d.markers[1].x2, d.markers[1].y2)),
             QRect(QPoint(210, 150), QPoint(210, 75)));
    QCOMPARE(QPoint(d.markers[2].x1, d.markers[2].y1), QPoint(190, 265));
    QCOMPARE(d.markerLabels, QStringList{QStringLiteral("5E11 pm")});
}

// The table of canvas states through one Draw, with and without a marker,
// on the first and on a second Draw.
void TestFunctionDraw::canvasState_data()
{
    QTest::addColumn<bool>("withMarker");
    QTest::newRow("withMarker") << true;
    QTest::newRow("withoutMarker") << false;
}

void TestFunctionDraw::canvasState()
{
    QFETCH(bool, withMarker);
    auto f = Plot(400, 300);
    if (withMarker)
        f->SetValues(50000, 0.5L);
    for (int run = 0; run < 2; ++run) {
        const Drawing d = DrawAndSplit(*f);
        // The first Draw finds the canvas with its initial font colour, and Draw leaves the font
        // black at its end, so on the second run the axes and scales start out black.
        const vcl::TColor axesFont = run == 0 ? vcl::clWindowText : vcl::clBlack;
        QCOMPARE(d.markerLabels.size(), withMarker ? 1 : 0);
        const auto standardPen = [](const TCanvasCall &c) {
            return c.pen.Style == vcl::psSolid && c.pen.Color == vcl::clBlack && c.pen.Width == 2;
        };
        const auto regular12 = [](const TCanvasCall &c) { return c.font.Size == 12 && c.font.Style == 0; };
        for (const TCanvasCall &c : d.clear)
            QVERIFY(standardPen(c) && regular12(c) && c.brush.Color == vcl::clWhite);
        for (const auto *part : {&d.axes, &d.xScale, &d.yUp, &d.yDown}) {
            // An empty group would let the loop below pass without checking a thing.
            QVERIFY(!part->empty());
            for (const TCanvasCall &c : *part) {
                QVERIFY(standardPen(c) && regular12(c) && c.brush.Color == vcl::clWhite);
                QCOMPARE(c.font.Color, axesFont);
            }
        }
        for (const TCanvasCall &c : d.markers) {
            QVERIFY(c.pen.Width == 1 && c.pen.Style == vcl::psDot && c.pen.Color == vcl::clBlue);
            QVERIFY(regular12(c) && c.font.Color == vcl::clBlue);
        }
        QCOMPARE(d.title.size(), std::size_t(1));
        QVERIFY(standardPen(d.title[0]));
        QVERIFY(d.title[0].font.Size == 16 && d.title[0].font.Style == vcl::Styles(vcl::fsUnderline));
        QCOMPARE(d.title[0].font.Color, vcl::clBlack);
        QCOMPARE(d.curve.size(), std::size_t(201));
        for (const TCanvasCall &c : d.curve) {
            QVERIFY(c.pen.Style == vcl::psSolid && c.pen.Color == vcl::clRed && c.pen.Width == 2);
            // The title is drawn in size 16 underlined just before, so this also shows that the
            // font is put back before the curve rather than at the end.
            QVERIFY(regular12(c) && c.font.Color == vcl::clBlack);
        }
        vcl::TCanvas &canvas = f->Canvas();
        // The state left behind is what the next Draw starts with, as the second run shows. A pen
        // left red would colour the next frame.
        QCOMPARE(canvas.Pen().Style, vcl::psSolid);
        QCOMPARE(canvas.Pen().Color, vcl::clBlack);
        QCOMPARE(canvas.Pen().Width, 2);
        QCOMPARE(canvas.Font().Size, 12);
        QCOMPARE(canvas.Font().Style, vcl::TFontStyles(0));
        QCOMPARE(canvas.Font().Color, vcl::clBlack);
        QCOMPARE(canvas.Brush().Color, vcl::clWhite);
    }
}

void TestFunctionDraw::failures_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<long double>("xMin");
    QTest::addColumn<long double>("xMax");
    QTest::addColumn<long double>("yMin");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("callsDrawn"); // 1: cleared only; 5: and the axes
    // The rectangle is the one call recorded before the fault, so callsDrawn is 1. Faults that
    // come from the x scale leave four axis calls more, hence 5.
    QTest::newRow("countZero_afterClearing") << 0 << -1.0L << 1.0L << -1.0L << "EZeroDivide" << 1;
    QTest::newRow("equalXEnds_zeroOverZero") << 1000 << 1.0L << 1.0L << -1.0L << "EInvalidOp" << 1;
    QTest::newRow("equalYEnds") << 1000 << -1.0L << 1.0L << 1.0L << "EZeroDivide" << 1;
    QTest::newRow("xMaxZero_afterAxes") << 1000 << -1.0L << 0.0L << -1.0L << "EZeroDivide" << 5;
    QTest::newRow("xMaxNegative_afterAxes") << 1000 << -2.0L << -1.0L << -1.0L << "EInvalidOp" << 5;
    // A signed 64-bit integer ends at 2^63 - 1, so this is the first power of two too large for
    // it. The last row, 1024 above -2^63, still fits and draws to the end.
    QTest::newRow("xMinOf2pow63_afterAxes") << 1000 << 0x1p63L << 1.0L << -1.0L << "EInvalidOp" << 5;
    QTest::newRow("xMinOfMinus2pow64_afterAxes") << 1000 << -0x1p64L << 1.0L << -1.0L << "EInvalidOp" << 5;
    QTest::newRow("xMinJustBelow2pow63_fine") << 1000 << -0x1p63L + 1024 << 1.0L << -1.0L << "" << 0;
}

void TestFunctionDraw::failures()
{
    QFETCH(int, count);
    QFETCH(long double, xMin);
    QFETCH(long double, xMax);
    QFETCH(long double, yMin);
    QFETCH(QString, error);
    QFETCH(int, callsDrawn);
    auto f = Plot(400, 300);
    f->SetCount(1000);
    for (int i = 0; i <= 1000; ++i)
        f->SetValues(i, 0.5L);
    f->Draw(QStringLiteral("vorher")); // a curve on row 75 that must go
    // This makes sure the old curve is really there, otherwise the white pixel found later would
    // prove nothing about clearing. A value of 0.5 lies at (1 - 0.5) / 2 * 300 = row 75.
    QCOMPARE(f->Bitmap().pixel(300, 75), kRed);

    f->SetCount(count);
    SetWindow(*f, {xMin, xMax, yMin, 1});
    calls.clear();
    QString raised;
    try {
        f->Draw(QStringLiteral("nachher"));
    } catch (const std::exception &e) {
        raised = Name(e);
    }
    QCOMPARE(raised, error);
    // The title is stored before the drawing can fail, so it is the new one in each case.
    QCOMPARE(f->Title(), QStringLiteral("nachher"));
    if (error.isEmpty())
        return;
    QCOMPARE(int(calls.size()), callsDrawn);
    QCOMPARE(int(calls[0].kind), int(Kind::Rectangle));
    const QImage &b = f->Bitmap();
    QCOMPARE(b.pixel(300, 75), kWhite);
    QCOMPARE(b.pixel(0, 0), kBlack);
    QCOMPARE(b.pixel(100, 150), callsDrawn == 5 ? kBlack : kWhite); // the x axis
    // This singles out the row with equal y ends. The first Draw left Px at 200, the column of
    // zero, so a 0 here is the left end of the x axis, mapped by the failed Draw.
    if (error == QStringLiteral("EZeroDivide") && callsDrawn == 1 && count != 0)
        QCOMPARE(f->Px(), 0); // the column was stored before the row failed
}

void TestFunctionDraw::layering()
{
    // The curve over the frame and the axis.
    {
        auto f = Plot(400, 300);
        f->Draw(QStringLiteral("T"));
        QCOMPARE(f->Bitmap().pixel(399, 150), kRed);
        QCOMPARE(f->Bitmap().pixel(398, 150), kRed);
    }
    // The title box over the top of the y axis, the curve over the title box.
    {
        auto f = Plot(400, 300);
        for (int i = 0; i <= f->Count(); ++i)
            f->SetValues(i, 0.9L); // row 15, inside the title box
        const QString title = QStringLiteral("Wasserstoff mit einem langen Titel zur Probe");
        vcl::TCanvas &canvas = f->Canvas();
        // The title is measured at the size Draw uses for it, and the font is then set back to 12
        // so that Draw begins in its usual state.
        canvas.Font().Size = 16;
        const QSize box = canvas.TextExtent(title);
        canvas.Font().Size = 12;
        // A condition for the checks below: unless the box reaches past column 260 and row 16, the
        // points 250,15 and 200,5 would not lie inside it. Fonts differ between machines, so it is
        // tested and not assumed.
        QVERIFY(10 + box.width() > 260 && 5 + box.height() > 16);
        f->Draw(title);
        const QImage &b = f->Bitmap();
        QCOMPARE(b.pixel(250, 15), kRed);
        // The y axis is two pixels wide and covers columns 200 and 201. White here means the
        // title's background hides it, and the black pixel below the box shows that it continues
        // there.
        QCOMPARE(b.pixel(200, 5), kWhite);
        QCOMPARE(b.pixel(201, 5), kWhite);
        QCOMPARE(b.pixel(200, 5 + box.height() + 2), kBlack);
    }
    // The dotted blue marker under the red curve. Count 1024 over 512 columns
    // picks even samples only, so the curve stays flat below the peak at 513,
    // whose marker stands at column 256 (from 256.5).
    {
        auto f = Plot(512, 300);
        f->SetCount(1024);
        // Sample 513 lies at 513 / 1024 * 512 = 256.5, a tie that goes to the even column 256.
        // Column 256 itself picks sample 512 and column 257 picks 514, so the curve passes the
        // peak by.
        f->SetValues(513, 0.5L);
        SetWindow(*f, {0, 1, -1, 1});
        f->Draw(QStringLiteral("T"));
        const QImage &b = f->Bitmap();
        QCOMPARE(b.pixel(256, 150), kRed); // the marker's first dot, under the curve
        QCOMPARE(b.pixel(256, 151), kRed);
        // The marker starts at row 150 and goes up with every second pixel set, so even rows are
        // blue and odd rows show the white background.
        QCOMPARE(b.pixel(256, 148), kBlue);
        QCOMPARE(b.pixel(256, 149), kWhite);
        QCOMPARE(b.pixel(256, 100), kBlue);
        QCOMPARE(b.pixel(256, 101), kWhite);
        QCOMPARE(b.pixel(256, 76), kBlue);
        QCOMPARE(b.pixel(256, 75), kWhite); // the end point is not drawn
        QCOMPARE(b.pixel(257, 100), kWhite);
    }
}

// QTEST_MAIN creates the application object before the tests run, which the QWidget made in init
// depends on. The .moc include after it is needed because the Q_OBJECT class is declared in a
// source file and not in a header.
QTEST_MAIN(TestFunctionDraw)
#include "tst_function_draw.moc"
