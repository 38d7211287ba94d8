// The convergence study: its bisection against one written here on the
// integrator itself, the scheme's first order, cancellation, and threads
// that change nothing.
#include <solver/ConvergenceStudy.h>
#include <solver/ExactStates.h>
#include <solver/Integrator.h>

#include <QTest>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

using namespace solver;

Q_DECLARE_METATYPE(long double)
Q_DECLARE_METATYPE(solver::StudyInput)

namespace {

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// The student's hydrogen brackets after "automatisch" at -13,6057 and -13
// (1s) and at -3,5 and -3,3 (2s): the lower run's range and start values.
const StudyInput k1s{1, -13.6057L, -13.0L, 3.9e-10L, 0.56419L, -1.06616e10L};
const StudyInput k2s{1, -3.5L, -3.3L, 1.04e-9L, 0.203791L, -3.85109e9L};

// Bisection as the study is meant to do it, on the integrator's last psi
// sample: halve until narrower than 1e-12 |E| or 100 times, take the middle.
long double ReferenceBisection(const StudyInput &in, long double xmax, int steps)
{
    std::vector<long double> w(steps + 1), psi(steps + 1);
    const auto endSign = [&](long double e) {
        Integrate({e, xmax, in.z, steps, in.psi0, in.dpsi0}, w, psi);
        return psi.back() > 0 ? 1 : -1;
    };
    long double lo = in.lower, hi = in.upper;
    const int loSign = endSign(lo);
    if (endSign(hi) == loSign)
        return NAN;
    for (int k = 0; k < 100; ++k) {
        const long double mid = (lo + hi) / 2;
        if (hi - lo < 1e-12L * std::fabs(mid))
            break;
        (endSign(mid) == loSign ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

} // namespace

class TestConvergence : public QObject {
    Q_OBJECT
private slots:
    void endPsiIsTheIntegratorsLastSample_data();
    void endPsiIsTheIntegratorsLastSample();
    void bisectionAsWritten_data();
    void bisectionAsWritten();
    void energiesAtOnceChangeNothing();
    void noSignChangeNoRow();
    void firstOrder();
    void threadsEqualSequential_data();
    void threadsEqualSequential();
    void planFitsTheCores_data();
    void planFitsTheCores();
    void cancelLeavesNoRows();
};

void TestConvergence::endPsiIsTheIntegratorsLastSample_data()
{
    QTest::addColumn<long double>("energy");
    QTest::addColumn<long double>("xmax");
    QTest::addColumn<int>("steps");
    QTest::newRow("1s, 10^5") << -13.6057L << 3.9e-10L << 100000;
    QTest::newRow("off the level, 10^3") << -13.0L << 7.8e-10L << 1000;
    QTest::newRow("2s range, 12345 steps") << -3.4L << 1.04e-9L << 12345;
    QTest::newRow("positive energy") << 2.0L << 1e-9L << 5000;
}

void TestConvergence::endPsiIsTheIntegratorsLastSample()
{
    QFETCH(long double, energy);
    QFETCH(long double, xmax);
    QFETCH(int, steps);
    const RunInput in{energy, xmax, 1, steps, 0.56419L, -1.06616e10L};
    std::vector<long double> w(steps + 1), psi(steps + 1);
    Integrate(in, w, psi);
    const std::optional<long double> end = EndPsi(in);
    QVERIFY(end);
    QVERIFY(SameBits(*end, psi.back()));
}

void TestConvergence::bisectionAsWritten_data()
{
    QTest::addColumn<StudyInput>("in");
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("twice");
    for (int steps : {1000, 10000}) {
        QTest::addRow("1s, %d steps", steps) << k1s << steps << false;
        QTest::addRow("2s, %d steps", steps) << k2s << steps << false;
    }
    QTest::addRow("1s, 1000 steps, twice the range") << k1s << 1000 << true;
}

void TestConvergence::bisectionAsWritten()
{
    QFETCH(StudyInput, in);
    QFETCH(int, steps);
    QFETCH(bool, twice);
    const long double xmax = twice ? 2 * in.xmax : in.xmax;
    const StudyRow row = Bisect({in.lower, xmax, in.z, steps, in.psi0, in.dpsi0}, in.lower, in.upper);
    QVERIFY(row.found);
    const long double want = ReferenceBisection(in, xmax, steps);
    QVERIFY2(SameBits(row.energy, want), qPrintable(QStringLiteral("%1 vs %2")
                                                        .arg(static_cast<double>(row.energy), 0, 'g', 17)
                                                        .arg(static_cast<double>(want), 0, 'g', 17)));
    QVERIFY(row.halvings > 30 && row.halvings <= 100);
}

// Guessing ahead with several energies at once on their own threads gives
// the energies of one halving after the other.
void TestConvergence::energiesAtOnceChangeNothing()
{
    const RunInput base{k2s.lower, k2s.xmax, 1, 3000, k2s.psi0, k2s.dpsi0};
    const StudyRow one = Bisect(base, k2s.lower, k2s.upper, {}, 1);
    for (int atOnce : {2, 3, 7, 40}) {
        const StudyRow more = Bisect(base, k2s.lower, k2s.upper, {}, atOnce);
        QVERIFY(SameBits(more.energy, one.energy));
        QCOMPARE(more.halvings, one.halvings);
    }
}

// -14 and -13,6057 both end above the axis at every step count studied:
// the 1s level lies above both.
void TestConvergence::noSignChangeNoRow()
{
    const StudyInput in{1, -14.0L, -13.6057L, 3.9e-10L, 0.576409L, -1.08924e10L};
    const StudyRow row = Bisect({in.lower, in.xmax, 1, 1000, in.psi0, in.dpsi0}, in.lower, in.upper);
    QVERIFY(!row.found);
}

// Tenfold per decade while the range's error is small: at twice the range
// all the way; at the range (390 pm, where its error is 2e-3 eV) only from
// 10^3 to 10^4, then it flattens.
void TestConvergence::firstOrder()
{
    const std::optional<std::vector<StudyRow>> rows = RunStudy(k1s);
    QVERIFY(rows);
    QCOMPARE(rows->size(), std::size_t{8});
    const long double exact = ExactLevel(1, 1);
    std::vector<long double> error;
    for (const StudyRow &r : *rows) {
        QVERIFY(r.found);
        error.push_back(r.energy - exact);
        QVERIFY(error.back() > 0); // the scheme's levels lie above
    }
    for (int k : {0, 4, 5, 6}) {
        const long double ratio = error[k] / error[k + 1];
        QVERIFY2(ratio > 7 && ratio < 13, qPrintable(QStringLiteral("row %1: %2").arg(k).arg(static_cast<double>(ratio))));
    }
    QVERIFY(error[1] / error[2] < 5 && error[2] / error[3] < 2); // 390 pm: the range's floor
    QVERIFY(error[7] < error[3] / 5);      // 780 pm: far lower
    QCOMPARE((*rows)[0].xmax, k1s.xmax);
    QCOMPARE((*rows)[4].xmax, 2 * k1s.xmax);
}

// Every field of every row, and the steps counted for the progress bar:
// the threaded study runs what the sequential one runs, and more.
void TestConvergence::threadsEqualSequential_data()
{
    QTest::addColumn<StudyInput>("in");
    QTest::newRow("1s") << k1s;
    QTest::newRow("2s") << k2s;
    // 300 pm and 600 pm of range: at twice the range psi overflows.
    QTest::newRow("overflow") << StudyInput{1, -13.6057L, -13.0L, 3e-7L, 0.56419L, -1.06616e10L};
    QTest::newRow("no sign change") << StudyInput{1, -14.0L, -13.6057L, 3.9e-10L, 0.576409L, -1.08924e10L};
    QTest::newRow("no width at 0") << StudyInput{1, 0.0L, 0.0L, 3.9e-10L, 0.56419L, -1.06616e10L};
}

void TestConvergence::threadsEqualSequential()
{
    QFETCH(StudyInput, in);
    std::atomic<std::int64_t> threadedSteps{0}, sequentialSteps{0};
    const std::optional<std::vector<StudyRow>> threaded = RunStudy(in, {}, {true}, &threadedSteps);
    const std::optional<std::vector<StudyRow>> sequential = RunStudy(in, {}, {false}, &sequentialSteps);
    QVERIFY(threaded && sequential);
    QCOMPARE(threaded->size(), sequential->size());
    for (std::size_t k = 0; k < threaded->size(); ++k) {
        QCOMPARE((*threaded)[k].steps, (*sequential)[k].steps);
        QVERIFY(SameBits((*threaded)[k].xmax, (*sequential)[k].xmax));
        QCOMPARE((*threaded)[k].found, (*sequential)[k].found);
        QVERIFY(SameBits((*threaded)[k].energy, (*sequential)[k].energy));
        QCOMPARE((*threaded)[k].halvings, (*sequential)[k].halvings);
    }
    QCOMPARE(threadedSteps.load(), sequentialSteps.load());
}

// Never more workers than cores; each of the two longest rows keeps half
// of the others busy.
void TestConvergence::planFitsTheCores_data()
{
    QTest::addColumn<unsigned>("cores");
    QTest::addColumn<int>("workers");
    QTest::addColumn<int>("batch");
    QTest::newRow("unknown") << 0U << 1 << 1;
    QTest::newRow("1") << 1U << 1 << 1;
    QTest::newRow("2") << 2U << 2 << 1;
    QTest::newRow("4") << 4U << 4 << 1;
    QTest::newRow("8") << 8U << 8 << 3;
    QTest::newRow("15") << 15U << 15 << 7;
    QTest::newRow("64") << 64U << 64 << 31;
}

void TestConvergence::planFitsTheCores()
{
    QFETCH(unsigned, cores);
    QFETCH(int, workers);
    QFETCH(int, batch);
    const StudyPlan plan = PlanStudy(cores);
    QCOMPARE(plan.workers, workers);
    QCOMPARE(plan.batch, batch);
    QVERIFY(plan.workers <= static_cast<int>(std::max(1U, cores)));
    QVERIFY(2 * plan.batch < plan.workers || plan.batch == 1);
}

void TestConvergence::cancelLeavesNoRows()
{
    {
        std::stop_source before;
        before.request_stop();
        QVERIFY(!RunStudy(k1s, before.get_token()));
    }
    for (bool parallel : {true, false}) {
        std::stop_source source;
        std::atomic<std::int64_t> progress{0};
        std::optional<std::optional<std::vector<StudyRow>>> result;
        std::jthread study([&] { result = RunStudy(k1s, source.get_token(), {parallel}, &progress); });
        // Under way, then cancelled.
        while (progress.load() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        source.request_stop();
        study.join();
        QVERIFY(result);
        QVERIFY(!*result);
        QVERIFY(progress.load() < StudyStepsEstimate(k1s));
    }
}

QTEST_APPLESS_MAIN(TestConvergence)
#include "tst_convergence.moc"
