// The run analysis read in parts: whatever the split, the parts join to
// the analysis of one pass. Hand-made runs put a node, an exact zero, a
// maximum and the largest W on every sample, so each lies on a part
// boundary for some part count.
#include <solver/Maxima.h>
#include <solver/RunAnalysis.h>

#include <QTest>

#include <vector>

using Samples = std::vector<long double>;
Q_DECLARE_METATYPE(Samples)

namespace {

QString Describe(const solver::RunAnalysis &a)
{
    QStringList maxima;
    for (const long double r : a.maximaPm)
        maxima << QString::number(static_cast<double>(r), 'g', 21);
    return QStringLiteral("nodes %1 end %2 wEnd %3 ratio %4 ending %5 maxima %6 [%7]")
        .arg(a.nodes)
        .arg(a.endSign)
        .arg(static_cast<double>(a.wEnd), 0, 'g', 21)
        .arg(static_cast<double>(a.wEndRatio), 0, 'g', 21)
        .arg(static_cast<int>(a.ending))
        .arg(a.maximaCount)
        .arg(maxima.join(QLatin1Char(' ')));
}

} // namespace

class TestRunAnalysis : public QObject {
    Q_OBJECT
private slots:
    void partsAgree_data();
    void partsAgree();
};

void TestRunAnalysis::partsAgree_data()
{
    QTest::addColumn<Samples>("w");
    QTest::addColumn<Samples>("psi");
    QTest::addColumn<int>("nodes"); // of the whole run
    QTest::addColumn<int>("maxima");

    // psi crosses the axis between every pair of samples.
    QTest::newRow("node_everywhere") << Samples{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}
                                     << Samples{9, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1} << 10 << 0;
    // Zeros take no side: + 0 - is a node, + 0 + none, also across parts.
    QTest::newRow("exact_zeros") << Samples{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}
                                 << Samples{9, 1, 0, -1, 0, 0, -1, 0, 1, 0, 0, 1} << 2 << 0;
    QTest::newRow("zero_first_and_last") << Samples{0, 1, 2, 3, 4, 5, 6, 7}
                                         << Samples{9, 0, 0, 1, 1, -1, 0, 0} << 1 << 0;
    // A maximum at every other sample, and the largest W in the middle.
    QTest::newRow("maxima_alternating") << Samples{0, 2, 1, 3, 1, 9, 1, 3, 1, 2, 1, 2, 0}
                                        << Samples{9, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1} << 0 << 4;
    // Equal largest values: the first one counts, wherever the parts split.
    QTest::newRow("equal_largest") << Samples{0, 5, 1, 5, 1, 5, 1, 5, 1, 4}
                                   << Samples{9, -1, -1, -1, 1, 1, 1, -1, -1, -1} << 2 << 3;
    // Plateaus are no maxima; the largest W at the very end runs away.
    QTest::newRow("plateau_and_rise") << Samples{0, 1, 1, 1, 0, 2, 2, 0, 3, 4, 5}
                                      << Samples{9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << 0 << 0;
    // Negative W and a largest W of exactly 0: no ratio.
    QTest::newRow("no_positive_w") << Samples{0, -1, 0, -2, 0, -1, 0}
                                   << Samples{9, -1, 0, 1, 0, -1, 0} << 2 << 2;
}

void TestRunAnalysis::partsAgree()
{
    QFETCH(Samples, w);
    QFETCH(Samples, psi);
    QFETCH(int, nodes);
    QFETCH(int, maxima);
    const long double xmax = 1e-10L;
    const solver::RunAnalysis one = solver::AnalyseRunInParts(w, psi, xmax, 1);
    QCOMPARE(one.nodes, nodes);
    QCOMPARE(one.maximaCount, maxima);
    const QString whole = Describe(one);
    // Up to one sample per part: every sample is first of a part once.
    for (unsigned parts = 2; parts <= w.size(); ++parts)
        QCOMPARE(Describe(solver::AnalyseRunInParts(w, psi, xmax, parts)) + QStringLiteral(" / %1").arg(parts),
                 whole + QStringLiteral(" / %1").arg(parts));
    QCOMPARE(Describe(solver::AnalyseRun(w, psi, xmax)), whole);
}

QTEST_APPLESS_MAIN(TestRunAnalysis)
#include "tst_run_analysis.moc"
