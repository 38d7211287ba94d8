// The plot area's fault-free mapping, which the earlier and the exact
// curves draw by: where the plot's own rule maps, the same pixel; where it
// raises, no column, and a row only where one can be named.
#include <plots/PlotArea.h>

#include <rtl/SysUtils.h>

#include <QTest>

#include <limits>
#include <optional>

// Checks that the mapping from plot coordinates to pixels that reports an unmappable value as an
// empty optional agrees with the one that raises. Data tables feed ranges, values and expected
// pixels to two tests, one for rows and one for columns. Each builds a small area, compares the
// non-raising result, then turns an exception from the raising rule into an empty optional so both
// compare alike.
Q_DECLARE_METATYPE(std::optional<std::int32_t>)

namespace {

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kInf = std::numeric_limits<long double>::infinity();

// What the raising rule gives, none when it raises.
template <class F>
std::optional<std::int32_t> OrNone(F map)
{
    // Only rtl::Exception counts as "no pixel"; an exception of another type passes through.
    try {
        return map();
    } catch (const rtl::Exception &) {
        return std::nullopt;
    }
}

} // namespace

class TestPlotArea : public QObject {
    Q_OBJECT
private slots:
    void safeRow_data();
    void safeRow();
    void safeColumn_data();
    void safeColumn();
};

void TestPlotArea::safeRow_data()
{
    QTest::addColumn<long double>("yMin");
    QTest::addColumn<long double>("yMax");
    QTest::addColumn<long double>("y");
    QTest::addColumn<std::optional<std::int32_t>>("row");
    QTest::addColumn<bool>("asThePlot"); // the plot's own rule maps it alike
    // Rows count down from yMax: (4 - 3) / 4 * 10 = 2.5, which rounds to the even 2.
    QTest::newRow("inside, tie to even") << 0.0L << 4.0L << 3.0L << std::optional<std::int32_t>(2) << true;
    QTest::newRow("above the top") << -1.0L << 1.0L << 3.0L << std::optional<std::int32_t>(-10) << true;
    // About 5e30 rows down, beyond 32 bits, so the row is held at 1000000000.
    QTest::newRow("far below, pinned") << -1.0L << 1.0L << -1e30L << std::optional<std::int32_t>(1000000000)
                                       << false;
    QTest::newRow("equal ends, below") << 1.0L << 1.0L << 0.0L << std::optional<std::int32_t>(1000000000) << false;
    // Value and both ends coincide, so no direction is left to pin to and no row is expected.
    QTest::newRow("equal ends, on them") << 1.0L << 1.0L << 1.0L << std::optional<std::int32_t>() << true;
    QTest::newRow("no number") << -1.0L << 1.0L << kNaN << std::optional<std::int32_t>() << false;
}

void TestPlotArea::safeRow()
{
    QFETCH(long double, yMin);
    QFETCH(long double, yMax);
    QFETCH(long double, y);
    QFETCH(std::optional<std::int32_t>, row);
    QFETCH(bool, asThePlot);
    const TPlotArea area{-1, 1, yMin, yMax, 400, 10};
    QCOMPARE(area.SafeRow(y), row);
    // Where the flag is false, only SafeRow is checked.
    if (asThePlot)
        QCOMPARE(OrNone([&] { return area.Row(y); }), row);
}

void TestPlotArea::safeColumn_data()
{
    QTest::addColumn<long double>("xMin");
    QTest::addColumn<long double>("xMax");
    QTest::addColumn<long double>("x");
    QTest::addColumn<std::optional<std::int32_t>>("column");
    QTest::newRow("inside, tie to even") << 0.0L << 4.0L << 1.0L << std::optional<std::int32_t>(2);
    // (0 - 1) / 1 * 10 = -10: columns off the picture stay negative, not clipped to 0.
    QTest::newRow("left of the picture") << 1.0L << 2.0L << 0.0L << std::optional<std::int32_t>(-10);
    QTest::newRow("equal ends") << 1.0L << 1.0L << 0.0L << std::optional<std::int32_t>();
    // Unlike a far row, a far column is not pinned.
    QTest::newRow("infinitely far") << -1.0L << 1.0L << kInf << std::optional<std::int32_t>();
    QTest::newRow("no number") << kNaN << 1.0L << 0.0L << std::optional<std::int32_t>();
}

void TestPlotArea::safeColumn()
{
    QFETCH(long double, xMin);
    QFETCH(long double, xMax);
    QFETCH(long double, x);
    QFETCH(std::optional<std::int32_t>, column);
    const TPlotArea area{xMin, xMax, -1, 1, 10, 300};
    QCOMPARE(area.SafeColumn(x), column);
    // Compared for every row of the table, so an empty column also demands that Column raises.
    QCOMPARE(OrNone([&] { return area.Column(x); }), column);
}

QTEST_GUILESS_MAIN(TestPlotArea)
#include "tst_plot_area.moc"
