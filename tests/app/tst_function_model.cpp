/*
 * Checks a plot widget, TFunction, from the outside: its starting state, how its sample array
 * shrinks and grows, how world coordinates become pixels, and what resizing does to its bitmap.
 * Samples run from 0 to Count() inclusive, so a count of n means n + 1 values. The tests share a
 * parent window, which init() builds and cleanup() deletes around each test function and data row.
 * The _data() functions fill the tables that the tests of the same name read with QFETCH.
 */
#include <plots/UFunction.h>

#include <rtl/Math.h>

#include <QTest>

#include <memory>

class TestFunctionModel : public QObject {
    Q_OBJECT
private slots:
    void init() { parent = new QWidget; parent->resize(800, 600); }
    // The TFunction objects are locals of their tests, so they are gone before the parent is
    // deleted; one still alive here would be deleted a second time as its child.
    void cleanup() { delete parent; }
    void fresh();
    void countResize();
    void countSequences_data();
    void countSequences();
    void mapping_data();
    void mapping();
    void mappingFaults();
    void bitmapKeepsItsSize();

private:
    QWidget *parent = nullptr;
};

void TestFunctionModel::fresh()
{
    // Height comes before width in the constructor: 300, 400 becomes a geometry 400 wide and 300
    // high.
    const auto f = std::make_unique<TFunction>(parent, 10, 20, 300, 400);
    QCOMPARE(f->Count(), 100000);
    for (int i = 0; i <= 100000; ++i)
        QCOMPARE(f->Values(i), 0.0L);
    QCOMPARE(f->XMin(), -1.0L);
    QCOMPARE(f->XMax(), 1.0L);
    QCOMPARE(f->YMin(), -1.0L);
    QCOMPARE(f->YMax(), 1.0L);
    QVERIFY(f->Title().isEmpty());
    QCOMPARE(f->Px(), 0);
    QCOMPARE(f->Py(), 0);
    QCOMPARE(f->parentWidget(), parent);
    QCOMPARE(f->geometry(), QRect(10, 20, 400, 300));
    QCOMPARE(f->Canvas().Pen().Width, 2);
    QCOMPARE(f->Canvas().Font().Size, 12);
    QCOMPARE(f->Canvas().Pen().Color, vcl::clBlack);
    QCOMPARE(f->Canvas().Brush().Color, vcl::clWhite);
    QCOMPARE(f->Canvas().Font().Color, vcl::clWindowText);
}

void TestFunctionModel::countResize()
{
    TFunction f(parent, 0, 0, 300, 400);
    // Sample i holds i + 1, which is never zero, so a kept sample can be told from a zeroed one.
    for (int i = 0; i <= 100000; ++i)
        f.SetValues(i, i + 1);
    f.SetCount(5);
    QCOMPARE(f.Count(), 5);
    for (int i = 0; i <= 5; ++i)
        QCOMPARE(f.Values(i), static_cast<long double>(i + 1));
    f.SetCount(10);
    for (int i = 0; i <= 5; ++i)
        QCOMPARE(f.Values(i), static_cast<long double>(i + 1));
    // Samples 6 to 10 held 7 to 11 before the shrink; they must read as zero, not as their old
    // values.
    for (int i = 6; i <= 10; ++i)
        QCOMPARE(f.Values(i), 0.0L);
}

// Counts that shrink and grow again across pages and past the array's
// mapping: what survives a shrink is kept, whatever was dropped comes back
// as zeros, however the memory behind it was handed back.
void TestFunctionModel::countSequences_data()
{
    QTest::addColumn<QList<int>>("counts");
    QTest::newRow("shrinkWithinAPage_grow") << QList<int>{100000, 99990, 100000};
    QTest::newRow("shrinkAcrossPages_grow") << QList<int>{100000, 1000, 100000};
    // With 16-byte long doubles and 4096-byte pages, the 256 samples of count 255 fill one page
    // exactly.
    QTest::newRow("shrinkToPageEdge_grow") << QList<int>{100000, 255, 100000};
    QTest::newRow("growBeyondTheMapping") << QList<int>{100000, 1000000};
    QTest::newRow("shrinkThenGrowBeyond") << QList<int>{100000, 300, 1000000};
    QTest::newRow("nothingLeft_thenOne") << QList<int>{100000, 0, 1};
    // -5 acts as 0, which still leaves sample 0 with its value 1; growing to 20 adds zeros at 1 to
    // 20.
    QTest::newRow("negativeIsZero") << QList<int>{100000, -5, 20};
    QTest::newRow("hugeDownAndUp") << QList<int>{1000000, 131071, 1000000};
}

void TestFunctionModel::countSequences()
{
    QFETCH(QList<int>, counts);
    TFunction f(parent, 0, 0, 300, 400);
    f.SetCount(counts.front());
    for (std::int32_t i = 0; i <= f.Count(); ++i)
        f.SetValues(i, i + 1);
    std::int32_t kept = f.Count(); // samples 0..kept hold i + 1
    for (qsizetype k = 1; k < counts.size(); ++k) {
        f.SetCount(counts[k]);
        QCOMPARE(f.Count(), std::max(counts[k], 0));
        QCOMPARE(f.Samples().size(), static_cast<std::size_t>(f.Count()) + 1);
        QCOMPARE(f.Samples().data(), f.WritableSamples().data());
        // The smallest count so far bounds what survives: for 100000, 300, 1000000 it stays 300,
        // so sample 300 reads 301 and sample 301 reads 0.
        kept = std::min(kept, f.Count());
        for (std::int32_t i = 0; i <= f.Count(); ++i)
            QCOMPARE(f.Values(i), i <= kept ? static_cast<long double>(i + 1) : 0.0L);
    }
}

Q_DECLARE_METATYPE(long double)

void TestFunctionModel::mapping_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<double>>("window"); // xmin xmax ymin ymax
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QPoint>("pixel");
    const QList<double> unit{-1, 1, -1, 1};
    QTest::newRow("origin") << QSize(400, 300) << unit << 0.0 << 0.0 << QPoint(200, 150);
    QTest::newRow("topLeft") << QSize(400, 300) << unit << -1.0 << 1.0 << QPoint(0, 0);
    QTest::newRow("bottomRightIsOneBeyond") << QSize(400, 300) << unit << 1.0 << -1.0 << QPoint(400, 300);
    // 10 pixels over 4 units put x = 1 at 2.5 and y = 3 at (4 - 3) * 2.5 = 2.5, and both ties go
    // to 2; the next row's 7.5 goes to 8.
    QTest::newRow("tieToEven_down") << QSize(10, 10) << QList<double>{0, 4, 0, 4} << 1.0 << 3.0 << QPoint(2, 2);
    QTest::newRow("tieToEven_up") << QSize(10, 10) << QList<double>{0, 4, 0, 4} << 3.0 << 1.0 << QPoint(8, 8);
    QTest::newRow("outsideIsNotClipped") << QSize(400, 300) << unit << -2.0 << 2.0 << QPoint(-200, -150);
    // (0.5 - 1) / (-1 - 1) * 400 = 100: a negative span flips the axis without an error.
    QTest::newRow("reversedMirrors") << QSize(400, 300) << QList<double>{1, -1, -1, 1} << 0.5 << 0.0 << QPoint(100, 150);
}

void TestFunctionModel::mapping()
{
    QFETCH(QSize, size);
    QFETCH(QList<double>, window);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QPoint, pixel);
    TFunction f(parent, 0, 0, size.height(), size.width());
    f.SetWindow(window[0], window[1], window[2], window[3]);
    std::int32_t px = -1, py = -1;
    f.WorldToPixel(x, y, px, py);
    QCOMPARE(QPoint(px, py), pixel);
}

void TestFunctionModel::mappingFaults()
{
    TFunction f(parent, 0, 0, 300, 400);
    // YMin now equals YMax, so the row divides by a zero span: 1/0 for y = 0, 0/0 for y = 1.
    f.SetYMin(1);
    std::int32_t px = -1, py = -1;
    QVERIFY_THROWS_EXCEPTION(rtl::EZeroDivide, f.WorldToPixel(0, 0, px, py));
    QCOMPARE(px, 200); // the column is stored before the row faults
    QVERIFY_THROWS_EXCEPTION(rtl::EInvalidOp, f.WorldToPixel(0, 1, px, py)); // 0/0
    f.SetYMin(-1);
    f.SetXMax(-1);
    QVERIFY_THROWS_EXCEPTION(rtl::EInvalidOp, f.WorldToPixel(-1, 0, px, py));
    f.SetXMax(1);
    QVERIFY_THROWS_EXCEPTION(rtl::EInvalidOp, f.WorldToPixel(NAN, 0, px, py));
    // About 2e32 pixels, far beyond what a 32-bit integer holds.
    QVERIFY_THROWS_EXCEPTION(rtl::EInvalidOp, f.WorldToPixel(1e30L, 0, px, py));
}

void TestFunctionModel::bitmapKeepsItsSize()
{
    TFunction f(parent, 0, 0, 300, 400);
    f.SetWidth(500);
    f.SetHeight(200);
    QCOMPARE(f.Bitmap().size(), QSize(400, 300));
    std::int32_t px, py;
    f.WorldToPixel(1, -1, px, py); // maps with the new size
    QCOMPARE(QPoint(px, py), QPoint(500, 200));
}

QTEST_MAIN(TestFunctionModel)
#include "tst_function_model.moc"
