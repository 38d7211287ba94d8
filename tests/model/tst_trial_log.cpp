// The analysis of one run, the maximum rule, the trial log's brackets and
// the reduced curve copies, without any window.
#include <model/CurveSketch.h>
#include <solver/Estimator.h>
#include <solver/Integrator.h>
#include <solver/Maxima.h>
#include <solver/RunAnalysis.h>
#include <model/TrialLog.h>

#include <rtl/SysUtils.h>

#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

using solver::TEnding;

Q_DECLARE_METATYPE(std::vector<long double>)
Q_DECLARE_METATYPE(solver::TEnding)

namespace {

struct Run {
    std::vector<long double> w, psi;
    long double xmax = 0;
};

// What "automatisch" integrates: the estimate, with the start values read
// back from their six-digit texts as the fields hold them.
Run Automatic(long double energy, std::int32_t z = 1, std::int32_t steps = 100000)
{
    rtl::SetDecimalSeparator(',');
    const solver::RangeEstimate range = solver::EstimateRange(energy, z);
    const solver::StartValues start = solver::EstimateStartValues(z, range.b);
    long double psi0 = 0, dpsi0 = 0;
    rtl::TryTextToFloat(rtl::FloatToStrExponent(start.psi0, 6, 2), psi0);
    rtl::TryTextToFloat(rtl::FloatToStrExponent(start.dpsi0, 6, 2), dpsi0);
    Run r;
    r.xmax = range.xmax;
    r.w.assign(static_cast<std::size_t>(steps) + 1, 0.0L);
    r.psi.assign(static_cast<std::size_t>(steps) + 1, 0.0L);
    solver::Integrate({energy, range.xmax, z, steps, psi0, dpsi0}, r.w, r.psi);
    return r;
}

std::vector<std::int32_t> AllMaxima(const std::vector<long double> &v)
{
    std::vector<std::int32_t> out;
    for (std::int32_t i = solver::NextMaximum(v, 0); i != solver::kNoMaximum; i = solver::NextMaximum(v, i + 1))
        out.push_back(i);
    return out;
}

model::TrialEntry Entry(std::int32_t z, long double energy, int endSign, std::int32_t nodes = 0)
{
    static const char *const names[] = {"H", "He +", "Li 2+", "Be 3+", "B 4+"};
    model::TrialEntry e;
    e.z = z;
    e.element = names[z - 1];
    e.energy = energy;
    e.energyText = rtl::FloatToStrGeneral(energy, 15, 0);
    e.analysis.endSign = endSign;
    e.analysis.nodes = nodes;
    return e;
}

// A bracket's element, first state's nodes, count and energies' texts:
// "H n1 k2 -3,5..-1,4" for 2s and 3s between -3,5 and -1,4 eV.
QString Code(const model::Bracket &b)
{
    return QStringLiteral("%1 n%2 k%3 %4..%5")
        .arg(QString::fromStdString(b.element), QString::number(b.nodes), QString::number(b.count),
             QString::fromStdString(b.lowerText), QString::fromStdString(b.upperText));
}

} // namespace

class TestTrialLog : public QObject {
    Q_OBJECT
private slots:
    void hydrogenRows_data();
    void hydrogenRows();
    void crossingAnEigenvalueFlipsTheEnd_data();
    void crossingAnEigenvalueFlipsTheEnd();
    void handMadeRuns_data();
    void handMadeRuns();
    void maximumRule_data();
    void maximumRule();
    void maximaOfManyAreCountedAndTheFirstKept();
    void psiMaximaAsItsPlotMarksThem();
    void brackets_data();
    void brackets();
    void realRunsCountTheLevelsBetween_data();
    void realRunsCountTheLevelsBetween();
    void stateNames();
    void numbering();
    void sketch_data();
    void sketch();
    void sketchOfAMillionSteps();
};

// The eigenvalues with "automatisch": decaying with 0, 1 and 2 nodes, psi
// ending on the side its nodes leave it; the radii of the W maxima near those
// of r^2 R^2 (0,76 and 5,24 a0 for 2s; 0,74, 4,19 and 13,07 a0 for 3s).
void TestTrialLog::hydrogenRows_data()
{
    QTest::addColumn<double>("energy");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<int>("endSign");
    QTest::addColumn<QString>("maxima");
    QTest::newRow("1s_-13,6057") << -13.6057 << 0 << 1 << "52,92";
    QTest::newRow("2s_-3,4014") << -3.4014 << 1 << -1 << "40,42 277,1";
    QTest::newRow("3s_-1,5117") << -1.5117 << 2 << 1 << "39,17 221,5 691,9";
}

void TestTrialLog::hydrogenRows()
{
    QFETCH(double, energy);
    QFETCH(int, nodes);
    QFETCH(int, endSign);
    QFETCH(QString, maxima);
    const Run r = Automatic(static_cast<long double>(energy));
    const solver::RunAnalysis a = solver::AnalyseRun(r.w, r.psi, r.xmax);
    QCOMPARE(a.nodes, nodes);
    QCOMPARE(a.endSign, endSign);
    QCOMPARE(a.ending, TEnding::Decays);
    // Far below the threshold: the eigenvalues end at a few 1e-4.
    QVERIFY2(a.wEndRatio < solver::kRunawayRatio / 20, qPrintable(QString::number(double(a.wEndRatio))));
    QStringList got;
    for (const long double pm : a.maximaPm)
        got << QString::fromStdString(rtl::FloatToStrGeneral(pm, 4, 1));
    QCOMPARE(got.join(' '), maxima);
    QCOMPARE(a.maximaCount, static_cast<std::int32_t>(a.maximaPm.size()));
}

// Just below an eigenvalue psi ends on the same side as at it, just above on
// the other, with one node more; both run away clearly past the threshold.
void TestTrialLog::crossingAnEigenvalueFlipsTheEnd_data()
{
    QTest::addColumn<double>("below");
    QTest::addColumn<double>("above");
    QTest::addColumn<int>("nodesBelow");
    QTest::newRow("1s_-14_-13") << -14.0 << -13.0 << 0;
    QTest::newRow("1s_-13,7_-13,5") << -13.7 << -13.5 << 0;
    QTest::newRow("2s_-3,5_-3,3") << -3.5 << -3.3 << 1;
    QTest::newRow("3s_-1,55_-1,45") << -1.55 << -1.45 << 2;
}

void TestTrialLog::crossingAnEigenvalueFlipsTheEnd()
{
    QFETCH(double, below);
    QFETCH(double, above);
    QFETCH(int, nodesBelow);
    const Run lo = Automatic(static_cast<long double>(below));
    const Run hi = Automatic(static_cast<long double>(above));
    const solver::RunAnalysis a = solver::AnalyseRun(lo.w, lo.psi, lo.xmax);
    const solver::RunAnalysis b = solver::AnalyseRun(hi.w, hi.psi, hi.xmax);
    QCOMPARE(a.nodes, nodesBelow);
    QCOMPARE(b.nodes, nodesBelow + 1);
    QCOMPARE(a.endSign, -b.endSign);
    QVERIFY(a.wEndRatio >= 0.1L && b.wEndRatio >= 0.1L);
    QCOMPARE(a.ending, a.endSign > 0 ? TEnding::RunsAwayUp : TEnding::RunsAwayDown);
    QCOMPARE(b.ending, b.endSign > 0 ? TEnding::RunsAwayUp : TEnding::RunsAwayDown);
}

// Samples 0..n; sample 0 of psi is never looked at.
void TestTrialLog::handMadeRuns_data()
{
    QTest::addColumn<std::vector<long double>>("psi");
    QTest::addColumn<std::vector<long double>>("w");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<int>("endSign");
    QTest::addColumn<TEnding>("ending");

    QTest::newRow("never_changes_sign") << std::vector<long double>{9, 5, 4, 3, 2, 1}
                                        << std::vector<long double>{0, 1, 4, 2, 1, 0.001L} << 0 << 1 << TEnding::Decays;
    QTest::newRow("sample_0_not_a_side") << std::vector<long double>{-9, 5, 4, 3, 2, 1}
                                         << std::vector<long double>{0, 1, 4, 2, 1, 0.001L} << 0 << 1
                                         << TEnding::Decays;
    QTest::newRow("zero_between_signs_one_node") << std::vector<long double>{1, 2, 0, -2, -3, -4}
                                                 << std::vector<long double>{0, 1, 0, 1, 2, 3} << 1 << -1
                                                 << TEnding::RunsAwayDown;
    QTest::newRow("zero_touch_no_node") << std::vector<long double>{1, 2, 0, 0, 2, 3}
                                        << std::vector<long double>{0, 1, 0, 0, 2, 3} << 0 << 1
                                        << TEnding::RunsAwayUp;
    QTest::newRow("ends_at_exactly_0") << std::vector<long double>{1, 2, 1, -1, -2, 0}
                                       << std::vector<long double>{0, 1, 1, 1, 2, 0} << 1 << 0 << TEnding::Decays;
    QTest::newRow("just_below_threshold") << std::vector<long double>{1, 2, 1, 1, 1, -1}
                                          << std::vector<long double>{0, 100, 1, 1, 1, 0.9999L} << 1 << -1
                                          << TEnding::Decays;
    QTest::newRow("at_threshold") << std::vector<long double>{1, 2, 1, 1, 1, -1}
                                  << std::vector<long double>{0, 100, 1, 1, 1, 1} << 1 << -1
                                  << TEnding::RunsAwayDown;
    // One step: W_1 is the largest W, so the run runs away.
    QTest::newRow("one_step") << std::vector<long double>{0, -2.77945L} << std::vector<long double>{0, 0.1L} << 0
                              << -1 << TEnding::RunsAwayDown;
}

void TestTrialLog::handMadeRuns()
{
    QFETCH(std::vector<long double>, psi);
    QFETCH(std::vector<long double>, w);
    QFETCH(int, nodes);
    QFETCH(int, endSign);
    QFETCH(TEnding, ending);
    const solver::RunAnalysis a = solver::AnalyseRun(w, psi, 1e-10L);
    QCOMPARE(a.nodes, nodes);
    QCOMPARE(a.endSign, endSign);
    QCOMPARE(a.ending, ending);
    QCOMPARE(a.wEnd, w.back());
}

// Samples 2..count-2 strictly above both neighbours; the integer keys must
// never hide a maximum the strict rule finds, nor let a non-maximum pass.
void TestTrialLog::maximumRule_data()
{
    QTest::addColumn<std::vector<long double>>("samples");
    QTest::addColumn<QString>("maxima");
    const long double tiny = std::numeric_limits<long double>::denorm_min();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    QTest::newRow("one_peak") << std::vector<long double>{0, 1, 2, 3, 2, 1, 0} << "3";
    QTest::newRow("plateau_is_none") << std::vector<long double>{0, 1, 3, 3, 1, 0, 0} << "";
    QTest::newRow("index_1_and_count-1_not_marked") << std::vector<long double>{0, 5, 1, 2, 1, 5, 0} << "3";
    QTest::newRow("too_few_samples") << std::vector<long double>{0, 1, 0} << "";
    QTest::newRow("negative_peaks") << std::vector<long double>{-5, -4, -3, -4, -2, -4, -5} << "2 4";
    QTest::newRow("differ_below_48_bits") << std::vector<long double>{0, 1, 1 + 0x1p-60L, 1, 0, 0} << "2";
    QTest::newRow("denormal_peak") << std::vector<long double>{0, 0, tiny, 0, 0} << "2";
    QTest::newRow("minus_zero_neighbour") << std::vector<long double>{0, -0.0L, tiny, -0.0L, 0} << "2";
    QTest::newRow("nan_neighbour") << std::vector<long double>{0, 1, 2, nan, 2, 3, 2, 0} << "5";
}

void TestTrialLog::maximumRule()
{
    QFETCH(std::vector<long double>, samples);
    QFETCH(QString, maxima);
    QStringList got;
    for (const std::int32_t i : AllMaxima(samples))
        got << QString::number(i);
    QCOMPARE(got.join(' '), maxima);
    // Starting past a maximum finds only the later ones.
    const std::vector<std::int32_t> all = AllMaxima(samples);
    if (!all.empty())
        QCOMPARE(solver::NextMaximum(samples, all.front() + 1), all.size() > 1 ? all[1] : solver::kNoMaximum);
}

void TestTrialLog::maximaOfManyAreCountedAndTheFirstKept()
{
    std::vector<long double> w(1001), psi(1001, 1.0L);
    for (std::size_t i = 0; i < w.size(); ++i)
        w[i] = i % 4 == 2 ? 1 : 0;
    const solver::RunAnalysis a = solver::AnalyseRun(w, psi, 1e-9L);
    QCOMPARE(a.maximaCount, 250); // 2, 6, ..., 998
    QCOMPARE(a.maximaPm.size(), solver::kKeptMaxima);
    QCOMPARE(a.maximaPm.front(), solver::MaximumRadiusPm(2, 1000, 1e-9L));
    QCOMPARE(rtl::FloatToStrGeneral(a.maximaPm[1], 4, 1), std::string("6"));
}

// Psi's own maxima (its plot marks them) over a run read in several parts:
// the same as the markers' rule finds, sign changes and ties included.
void TestTrialLog::psiMaximaAsItsPlotMarksThem()
{
    const std::size_t n = 300000;
    std::vector<long double> w(n + 1, 0.0L), psi(n + 1);
    for (std::size_t i = 0; i <= n; ++i)
        psi[i] = static_cast<long double>((i * 7919) % 1009) - 504.0L; // both signs, many wiggles, some zeros
    psi[1000] = psi[1001] = 2000; // a flat top: no maximum
    const solver::RunAnalysis a = solver::AnalyseRun(w, psi, 1e-9L);
    const std::vector<std::int32_t> all = AllMaxima(psi);
    QVERIFY(all.size() > solver::kKeptMaxima);
    QCOMPARE(a.psiMaximaCount, static_cast<std::int32_t>(all.size()));
    QCOMPARE(a.psiMaximaPm.size(), solver::kKeptMaxima);
    for (std::size_t k = 0; k < solver::kKeptMaxima; ++k)
        QCOMPARE(a.psiMaximaPm[k], solver::MaximumRadiusPm(all[k], static_cast<std::int32_t>(n), 1e-9L));
    // W's are its own.
    QCOMPARE(a.maximaCount, 0);
}

// Entry sequences and the brackets they give, lowest energy first per element.
void TestTrialLog::brackets_data()
{
    QTest::addColumn<std::vector<model::TrialEntry>>("entries");
    QTest::addColumn<QString>("lines");
    using V = std::vector<model::TrialEntry>;
    const QString one = QStringLiteral("H n0 k1 -14..-13");
    QTest::newRow("none_empty") << V{} << "";
    QTest::newRow("k0_same_nodes") << V{Entry(1, -14, 1), Entry(1, -15, 1)} << "";
    QTest::newRow("k1") << V{Entry(1, -14, 1), Entry(1, -13, -1, 1)} << one;
    QTest::newRow("k2") << V{Entry(1, -3.5L, -1, 1), Entry(1, -1.4L, -1, 3)}
                        << "H n1 k2 -3,5..-1,4";
    // Opposite ends, yet three levels (3s, 4s, 5s) between: the sign alone
    // would have named one.
    QTest::newRow("k3_opposite_ends") << V{Entry(1, -0.5L, -1, 5), Entry(1, -1.6L, 1, 2)}
                                      << "H n2 k3 -1,6..-0,5";
    QTest::newRow("k2_same_ends") << V{Entry(1, -14, 1), Entry(1, -3.3L, 1, 2)}
                                  << "H n0 k2 -14..-3,3";
    QTest::newRow("fewer_nodes_above") << V{Entry(1, -14, 1, 1), Entry(1, -13, -1, 0)} << "";
    QTest::newRow("only_neighbours_count")
        << V{Entry(1, -14, 1), Entry(1, -3.5L, -1, 1), Entry(1, -3.3L, 1, 2), Entry(1, -13, -1, 1)}
        << one + "|H n1 k1 -3,5..-3,3";
    // Above 0 lie the continuum and every level up to it: no bracket.
    QTest::newRow("negative_positive") << V{Entry(1, -1.4L, -1, 3), Entry(1, 5, 1, 30)} << "";
    QTest::newRow("positive_positive") << V{Entry(1, 1, -1, 20), Entry(1, 5, 1, 30)} << "";
    QTest::newRow("zero_energy_left_out") << V{Entry(1, -1.4L, -1, 3), Entry(1, 0, 1, 30)} << "";
    QTest::newRow("positive_between_does_not_split") << V{Entry(1, -14, 1), Entry(1, 3, -1, 9), Entry(1, -13, -1, 1)}
                                                     << one;
    QTest::newRow("two_elements_mixed") << V{Entry(2, -50, -1, 1), Entry(1, -14, 1), Entry(2, -60, 1),
                                              Entry(1, -13, -1, 1), Entry(2, -5, 1, 3)}
                                        << one + "|He + n0 k1 -60..-50|He + n1 k2 -50..-5";
    QTest::newRow("elements_never_paired") << V{Entry(1, -14, 1), Entry(2, -13, -1, 1)} << "";
    QTest::newRow("equal_energies_give_one_bracket") << V{Entry(1, -14, 1), Entry(1, -14, 1), Entry(1, -13, -1, 1)}
                                                     << one;
    QTest::newRow("equal_energies_newest_stands") << V{Entry(1, -14, 1), Entry(1, -13, 1), Entry(1, -13, -1, 1),
                                                       Entry(1, -12, 1, 2)}
                                                  << one + "|H n1 k1 -13..-12";
    QTest::newRow("end_at_0_takes_no_part") << V{Entry(1, -14, 1), Entry(1, -13.6L, 0, 1), Entry(1, -13, -1, 1)}
                                            << one;
    QTest::newRow("end_at_0_alone") << V{Entry(1, -13.6L, 0), Entry(1, -13, -1, 1)} << "";
}

void TestTrialLog::brackets()
{
    QFETCH(std::vector<model::TrialEntry>, entries);
    QFETCH(QString, lines);
    model::TrialLog log;
    for (const auto &e : entries)
        log.Add(e);
    QStringList got;
    for (const model::Bracket &b : model::FindBrackets(log.Entries())) {
        QVERIFY(b.lower < b.upper && b.upper < 0);
        QVERIFY(b.count >= 1);
        QCOMPARE(b.LastNodes() - b.nodes + 1, b.count);
        got << Code(b);
    }
    QCOMPARE(got.join('|'), lines);
}

// The runs of the example the rule was made for, integrated as "automatisch"
// would: -1,6 and -0,5 eV end on opposite sides with three levels between;
// -1,4 and 5 eV enclose the rest of the spectrum and the continuum.
void TestTrialLog::realRunsCountTheLevelsBetween_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<QString>("lines");
    QTest::newRow("3s_to_5s") << -1.6 << -0.5 << "H n2 k3 -1,6..-0,5";
    QTest::newRow("1s") << -14.0 << -13.0 << "H n0 k1 -14..-13";
    QTest::newRow("past_0") << -1.4 << 5.0 << "";
}

void TestTrialLog::realRunsCountTheLevelsBetween()
{
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(QString, lines);
    model::TrialLog log;
    for (const double energy : {lower, upper}) {
        const Run r = Automatic(static_cast<long double>(energy));
        model::TrialEntry e = Entry(1, static_cast<long double>(energy), 0);
        e.analysis = solver::AnalyseRun(r.w, r.psi, r.xmax);
        log.Add(e);
    }
    QStringList got;
    for (const model::Bracket &b : model::FindBrackets(log.Entries()))
        got << Code(b);
    QCOMPARE(got.join('|'), lines);
}

// The states as the views name them; their words are the views'.
void TestTrialLog::stateNames()
{
    const model::Bracket b{1, "H", 1, 9, -3.5L, -3.3L, "-3,5", "-3,3"};
    QCOMPARE(model::StateName(b.LastNodes()), std::string("10s"));
    QCOMPARE(model::StateName(0), std::string("1s"));
    QCOMPARE(model::StateName(9), std::string("10s"));
}

void TestTrialLog::numbering()
{
    model::TrialLog log;
    QCOMPARE(log.Add(Entry(1, -14, 1)).number, 1);
    QCOMPARE(log.Add(Entry(1, -13, -1)).number, 2);
    log.Clear();
    QVERIFY(log.Entries().empty());
    QCOMPARE(log.Add(Entry(1, -14, 1)).number, 1);
}

// A sketch keeps the samples a picture kSketchColumns wide would pick, the
// first and last always among them.
void TestTrialLog::sketch_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("intervals");
    QTest::newRow("fewer_samples_than_columns_all_kept") << 100 << 100;
    QTest::newRow("exactly_the_columns") << 2000 << 2000;
    QTest::newRow("odd_count") << 100001 << 2000;
    QTest::newRow("one_step") << 1 << 1;
}

void TestTrialLog::sketch()
{
    QFETCH(int, count);
    QFETCH(int, intervals);
    std::vector<long double> v(static_cast<std::size_t>(count) + 1);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::sin(static_cast<long double>(i) / 7);
    const model::CurveSketch s(v, 4e-10L);
    QCOMPARE(s.Intervals(), intervals);
    QCOMPARE(s.Count(), count);
    QCOMPARE(s.Index(0), 0);
    QCOMPARE(s.Index(s.Intervals()), count);
    for (std::int32_t j = 0; j <= s.Intervals(); ++j) {
        QVERIFY(j == 0 || s.Index(j) > s.Index(j - 1));
        QCOMPARE(s.Value(j), v[static_cast<std::size_t>(s.Index(j))]);
    }
    QVERIFY(s.Matches(v, 4e-10L));
    QVERIFY(!s.Matches(v, 5e-10L));
    std::vector<long double> other = v;
    other[static_cast<std::size_t>(s.Index(s.Intervals() / 2))] += 1;
    QVERIFY(!s.Matches(other, 4e-10L));
    other.push_back(0);
    QVERIFY(!s.Matches(other, 4e-10L));
}

// What five kept runs of a million steps cost: two sketches each (W and
// psi) against the 16 MB of each full sample array.
void TestTrialLog::sketchOfAMillionSteps()
{
    std::vector<long double> v(1000001, 1.0L);
    const model::CurveSketch s(v, 1e-9L);
    const std::size_t perRun = 2 * s.StoredBytes();
    const std::size_t full = 2 * v.size() * sizeof(long double);
    qInfo("one run of 1e6 steps: sketches %zu bytes, samples %zu bytes; five runs: %zu bytes", perRun, full,
          5 * perRun);
    QVERIFY(5 * perRun < std::size_t{400} * 1024);
    QVERIFY(perRun * 400 < full);
}

QTEST_APPLESS_MAIN(TestTrialLog)
#include "tst_trial_log.moc"
