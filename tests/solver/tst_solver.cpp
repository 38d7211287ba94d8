/*
 * Checks the numerical core on hydrogen-like ions: its constants, the estimate of range and start
 * values, the integration of psi with its normalised distribution w, and the exceptions for bad
 * input. The integration tests build a RunInput, often by changing HydrogenGroundState, run
 * Integrate into sentinel-filled arrays and then inspect both the samples and the returned
 * extremes. Tests with a partner ending in _data run once per row of that table. The last test
 * holds BareLoop to the integrator's results bit for bit. The decimal separator is global state,
 * so it is set again before each test.
 */
#include "HydrogenGroundState.h"

#include <BareLoop.h>

#include <solver/Constants.h>
#include <solver/Estimator.h>
#include <solver/Integrator.h>
#include <rtl/SysUtils.h>

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace solver;

Q_DECLARE_METATYPE(long double)

namespace {

// An x87 extended number has 10 bytes of value; the rest of a long double is padding with no
// defined content, so it stays out of the comparison. Unlike ==, this tells 0 from -0.
bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// Reads text with a decimal comma and sets the separator itself, so it does not depend on what ran
// before. Unreadable text aborts the whole test program, since a wrong literal is a mistake in the
// test.
long double Parse(const char *text)
{
    long double v = 0;
    rtl::SetDecimalSeparator(',');
    if (!rtl::TryTextToFloat(text, v))
        qFatal("bad number %s", text);
    return v;
}

// The plots' sample arrays, filled with a sentinel to see what a run wrote.
struct Samples {
    // A run of n steps has n + 1 samples, 0 to n. A negative count such as -5 would turn into a
    // huge unsigned size here.
    explicit Samples(int n) : w(n + 1, kSentinel), psi(n + 1, kSentinel) {}
    // 7.25 is exact in binary, so an untouched sample can be recognised with a plain ==.
    static constexpr long double kSentinel = 7.25L;
    std::vector<long double> w, psi;
};

RunResult Integrate(const RunInput &in, Samples &s) { return solver::Integrate(in, s.w, s.psi); }

// Indices i in 2..n-2 with w[i] above both neighbours.
std::vector<int> Maxima(const std::vector<long double> &w)
{
    std::vector<int> m;
    // Adding 2 to i instead of taking 2 from the size keeps the unsigned arithmetic from wrapping
    // on tiny arrays: with 2 samples the loop does not run. Both comparisons are strict, so a flat
    // top of equal samples gives no maximum.
    for (std::size_t i = 2; i + 2 < w.size(); ++i)
        if (w[i] > w[i - 1] && w[i] > w[i + 1])
            m.push_back(static_cast<int>(i));
    return m;
}

} // namespace

// Qt Test calls each private slot as a test, except init, which it runs before every test and data
// row, and the _data slots, which fill tables. With Q_OBJECT in a .cpp file, the .moc include at
// the end is required.
class TestSolver : public QObject {
    Q_OBJECT
private slots:
    void init() { rtl::SetDecimalSeparator(','); }
    void constants();
    void estimate_data();
    void estimate();
    void estimateFaults();
    void hydrogenGroundState();
    void otherEnergiesAndIons();
    void oneStep();
    void negativeStartValue();
    void negativeRange();
    void faults();
    void bareLoopIsTheIntegrator_data();
    void bareLoopIsTheIntegrator();
};

void TestSolver::constants()
{
    QVERIFY(SameBits(kElementaryCharge, 0xbd26d6aaf29ff230p-126L));
    QVERIFY(SameBits(kCoulomb, 0x923a818b20eff52ep-155L));
    QVERIFY(SameBits(kRadialFactor, 0xf67d125907b19346p63L));
    QVERIFY(SameBits(kBohrRadius, 0xe8bc0fff44fa4d13p-98L));
    QVERIFY(SameBits(kRydberg, 0xd9b0f0351abad5b9p-60L));
    QVERIFY(SameBits(kPi, 0xc90fdaa22168c235p-62L));
    // volatile forces the division below to happen at run time, so it checks the arithmetic of the
    // running program and not a value folded by the compiler.
    volatile long double k = kCoulomb, a0 = kBohrRadius, e = kElementaryCharge;
    QVERIFY(SameBits(k / (2 * a0) / e, kRydberg));
    QCOMPARE(QString::fromStdString(rtl::FloatToStrGeneral(-kRydberg, 6, 2)), QString("-13,6057"));
    QCOMPARE(QString::fromStdString(rtl::FloatToStrExponent(-13.6057L * kElementaryCharge, 6, 2)), QString("-2,17987E-18"));
}

void TestSolver::estimate_data()
{
    QTest::addColumn<int>("z");
    QTest::addColumn<QString>("energy");
    QTest::addColumn<double>("b");
    QTest::addColumn<QString>("xmaxPm");
    QTest::addColumn<QString>("psi0");
    QTest::addColumn<QString>("dpsi0");
    // The expected range is 130 pm times 3 b rounded to a whole number: for H_2s 3 * 2.82844 =
    // 8.49 gives 8 and 1040 pm. The expected psi0 is 0.564190 / b, here 0.199470.
    QTest::newRow("H_1s") << 1 << "-13,6057" << 0.99999988 << "390" << "5,64190E-01" << "-1,06616E+10";
    QTest::newRow("H_2s") << 1 << "-3,4014" << 2.82844 << "1040" << "1,99470E-01" << "-3,76944E+09";
    QTest::newRow("H_3s") << 1 << "-1,5117" << 5.19627 << "2080" << "1,08576E-01" << "-2,05179E+09";
    QTest::newRow("H_4s") << 1 << "-0,85036" << 7.99997 << "3120" << "7,05239E-02" << "-1,33271E+09";
    QTest::newRow("He+") << 2 << "-54,4228" << 0.594603 << "260" << "9,48850E-01" << "-3,58613E+10";
    QTest::newRow("Li2+") << 3 << "-122,451" << 0.438692 << "130" << "1,28607E+00" << "-7,29097E+10";
    QTest::newRow("Be3+") << 4 << "-217,691" << 0.353554 << "130" << "1,59577E+00" << "-1,20623E+11";
    QTest::newRow("B4+") << 5 << "-340,142" << 0.299070 << "130" << "1,88648E+00" << "-1,78246E+11";
    // Same expectations as H_1s: the sign of the energy must not matter.
    QTest::newRow("H_positiveEnergySame") << 1 << "13,6057" << 0.99999988 << "390" << "5,64190E-01" << "-1,06616E+10";
    // This row and the next lie on either side of the rounding limit: 3 * 0.166953 = 0.50086
    // rounds up to 1, 3 * 0.166615 = 0.49985 down to 0, which makes the range zero.
    QTest::newRow("H_-148_rangeCount1") << 1 << "-148" << 0.166953 << "130" << "3,37933E+00" << "-6,38601E+10";
    QTest::newRow("H_-148.4_rangeCount0") << 1 << "-148,4" << 0.166615 << "0" << "3,38618E+00" << "-6,39895E+10";
}

void TestSolver::estimate()
{
    QFETCH(int, z);
    QFETCH(QString, energy);
    QFETCH(double, b);
    QFETCH(QString, xmaxPm);
    QFETCH(QString, psi0);
    QFETCH(QString, dpsi0);
    const RangeEstimate r = EstimateRange(Parse(energy.toLatin1().constData()), z);
    // Relative tolerance, so the same bound serves small and large b.
    QVERIFY(std::fabs(static_cast<double>(r.b) / b - 1) < 2e-4);
    QCOMPARE(QString::fromStdString(rtl::FloatToStrGeneral(r.xmax * kMetresToPicometres, 15, 0)), xmaxPm);
    const StartValues s = EstimateStartValues(z, r.b);
    QCOMPARE(QString::fromStdString(rtl::FloatToStrExponent(s.psi0, 6, 2)), psi0);
    QCOMPARE(QString::fromStdString(rtl::FloatToStrExponent(s.dpsi0, 6, 2)), dpsi0);
    // The start slope must be psi'(0) = -z / a0 * psi(0), whatever the energy. Checking the ratio
    // on the unrounded values is far stricter than the six digits compared above.
    const long double slope = s.dpsi0 / s.psi0 / (-z / kBohrRadius);
    QVERIFY(std::fabs(slope - 1) < 1e-17L);
}

void TestSolver::estimateFaults()
{
    QVERIFY_THROWS_EXCEPTION(rtl::EZeroDivide, EstimateRange(0, 1));
    QVERIFY_THROWS_EXCEPTION(rtl::EInvalidOp, EstimateRange(1e-30L, 1)); // 3 b beyond 64 bits
    // 1e-4940 is below the smallest normal extended number, about 3.4e-4932, so dividing by it
    // leaves the range, which ends near 1.2e4932.
    QVERIFY_THROWS_EXCEPTION(rtl::EOverflow, EstimateRange(1e-4940L, 1));
}

void TestSolver::hydrogenGroundState()
{
    // The shared input is what the fields of "automatisch" read back.
    QVERIFY(SameBits(HydrogenGroundState().psi0, Parse("5,64190E-01")));
    QVERIFY(SameBits(HydrogenGroundState().dpsi0, Parse("-1,06616E+10")));

    const RunInput in = HydrogenGroundState();
    Samples s(in.steps);
    const RunResult res = Integrate(in, s);

    // One step is 3.9e-10 m / 100000 = 3.9e-15 m, so sample 13570 lies at 52.92 pm, the Bohr
    // radius, where the 1s distribution peaks. Comparing the whole list also rules out a second
    // maximum.
    QCOMPARE(Maxima(s.w), std::vector<int>{13570});
    QVERIFY(std::fabs(s.w[13570] - 0.1022L) < 0.0005L);
    QVERIFY(s.w.back() > 3.5e-5L && s.w.back() < 3.9e-5L);
    QCOMPARE(s.w[0], 0.0L);
    QCOMPARE(s.psi[0], in.psi0); // the curve starts at psi(0)
    for (int i = 2; i <= in.steps; ++i)
        QVERIFY(s.psi[i] > 0 && s.psi[i] < s.psi[i - 1]);
    QVERIFY(std::fabs(s.psi.back() - 5.3e-4L) < 0.1e-4L);

    const long double dr = in.xmax / in.steps;
    long double sum = 0;
    for (long double v : s.w)
        sum += v;
    // Normalisation scales w so that its sum times dr equals the shell thickness. The bound leaves
    // room for the rounding of 100001 additions.
    QVERIFY(std::fabs(sum * dr / kShellThickness - 1) < 1e-15L);

    // psi falls all the way: psi(0) is the top, the last sample the bottom.
    QCOMPARE(res.psiMax, in.psi0);
    QCOMPARE(res.psiMin, s.psi.back());
}

void TestSolver::otherEnergiesAndIons()
{
    {
        RunInput in = HydrogenGroundState();
        // Above the ground level psi no longer dies away but crosses zero and runs off, which
        // lifts the last samples of w.
        in.energyEv = -13.0L;
        Samples s(in.steps);
        Integrate(in, s);
        const long double dr = in.xmax / in.steps;
        int crossing = 0;
        // Stops at the first negative sample. Without a crossing the index stays 0 and the check
        // below fails, being 202 pm off; the expected index is near 202 / 0.0039 = 51800.
        for (int i = 1; i <= in.steps && !crossing; ++i)
            if (s.psi[i] < 0)
                crossing = i;
        QVERIFY(std::fabs(crossing * dr * 1e12L - 202) < 3);
        QVERIFY(std::fabs(s.w.back() - 0.25L) < 0.01L);
    }
    {
        const RunInput in{-54.4228L, 2.6e-10L, 2, 100000, Parse("9,48850E-01"), Parse("-3,58613E+10")};
        Samples s(in.steps);
        Integrate(in, s);
        const auto m = Maxima(s.w);
        QVERIFY(!m.empty());
        QVERIFY(std::fabs(s.w[m[0]] - 0.204L) < 0.002L);
        // With twice the nuclear charge the peak moves in to half the Bohr radius, about 26.5 pm.
        // Only the first maximum is looked at, so later ones do no harm.
        QVERIFY(std::fabs(m[0] * (in.xmax / in.steps) * 1e12L - 26.5L) < 0.2L);
    }
    {
        const RunInput in{-13.6057L, 3.9e-10L, 1, 1, 0.5L, -1e10L};
        Samples s(1);
        Integrate(in, s);
        // With one step w[1] carries the whole norm, so the start values cancel out: 1e-11 /
        // 3.9e-10 = 0.0256.
        QCOMPARE(s.w[1], 1e-11L / in.xmax);
    }
}

void TestSolver::oneStep()
{
    // Energy and start slope are 0, so only the Coulomb term changes psi'. Its 1/r cancels against
    // the step length, as r is that one step, leaving about -3.77945e10; psi then becomes 1 -
    // 3.77945 = -2.77945.
    const RunInput in{0, 1e-10L, 1, 1, 1, 0};
    Samples s(1);
    Integrate(in, s);
    const long double dpsi = -kCoulomb * kRadialFactor;
    QVERIFY(std::fabs(dpsi / -3.77945e10L - 1) < 1e-5L);
    QCOMPARE(s.psi[1], dpsi * 1e-10L + 1); // the new psi' moves psi at once
    QVERIFY(std::fabs(s.psi[1] - -2.77945L) < 1e-5L);
    QVERIFY(std::fabs(s.w[1] - 0.1L) < 1e-18L);
}

void TestSolver::negativeStartValue()
{
    RunInput in = HydrogenGroundState();
    // The equation is linear, so turning both start values mirrors the curve: it starts at its
    // minimum and rises towards zero without reaching it. This catches extremes that are wrongly
    // initialised with 0.
    in.psi0 = -in.psi0;
    in.dpsi0 = -in.dpsi0;
    Samples s(in.steps);
    const RunResult res = Integrate(in, s);
    QCOMPARE(res.psiMin, in.psi0);
    QCOMPARE(res.psiMax, s.psi.back());
    QVERIFY(res.psiMax < 0);
}

void TestSolver::negativeRange()
{
    RunInput in = HydrogenGroundState();
    // A negative range makes dr and with it the norm negative, while the raw samples are squares,
    // so the scaled w turns out negative or zero.
    in.xmax = -in.xmax;
    Samples s(in.steps);
    Integrate(in, s);
    for (long double v : s.w)
        QVERIFY(v <= 0);
}

void TestSolver::faults()
{
    const long double sent = Samples::kSentinel;
    { // zero range: the first step divides by zero; only sample 0 is set
        RunInput in = HydrogenGroundState();
        in.xmax = 0;
        in.steps = 100;
        Samples s(100);
        QVERIFY_THROWS_EXCEPTION(rtl::EZeroDivide, Integrate(in, s));
        QCOMPARE(s.w[0], 0.0L);
        QCOMPARE(s.psi[0], in.psi0);
        QCOMPARE(s.w[1], sent);
        QCOMPARE(s.psi[1], sent);
    }
    { // all-zero curve: 0/0 at sample 0 of the normalisation
        RunInput in = HydrogenGroundState();
        in.psi0 = in.dpsi0 = 0;
        in.steps = 100;
        Samples s(100);
        QVERIFY_THROWS_EXCEPTION(rtl::EInvalidOp, Integrate(in, s));
        // The last sample is 0 and no longer the sentinel, so the integration had run to its end
        // before the normalisation failed.
        QCOMPARE(s.w[100], 0.0L);
    }
    { // psi grows beyond the extended range: overflow, earlier samples kept
        RunInput in = HydrogenGroundState();
        in.xmax = 1e-6L;
        Samples s(in.steps);
        QVERIFY_THROWS_EXCEPTION(rtl::EOverflow, Integrate(in, s));
        // Finds the first sample the run did not reach. Sample 0 is always set before the steps,
        // and the check above leaves the test if no overflow was raised.
        int first = 1;
        while (s.psi[first] != sent)
            ++first;
        QVERIFY(first > 1000 && first < in.steps);
        QCOMPARE(s.w[first], sent);
        QVERIFY(std::isfinite(s.psi[first - 1]) && std::isfinite(s.w[first - 1]));
        QCOMPARE(s.w[first + 1], sent);
    }
    { // a step count below 1 is refused before anything is written
        RunInput in = HydrogenGroundState();
        for (int n : {0, -5}) {
            in.steps = n;
            // The size is fixed because it cannot be derived from -5. Two samples fit neither
            // count, so the step count has to be checked before the array sizes.
            Samples s(1);
            QVERIFY_THROWS_EXCEPTION(EStepCount, Integrate(in, s));
            QCOMPARE(s.w[0], sent);
            QCOMPARE(s.psi[0], sent);
        }
    }
    { // arrays of any other size than steps + 1 are refused untouched
        const RunInput in = HydrogenGroundState(100);
        // 100 steps need 101 samples in each array. Each pair has just one wrong size, so both
        // arrays must be checked, for too few and for too many. Samples makes equal sizes, hence
        // the plain vectors.
        for (const auto &[wSize, psiSize] : {std::pair(100, 101), std::pair(101, 102), std::pair(0, 101)}) {
            std::vector<long double> w(wSize, sent), psi(psiSize, sent);
            QVERIFY_THROWS_EXCEPTION(ESampleCount, solver::Integrate(in, w, psi));
            QVERIFY(std::all_of(w.begin(), w.end(), [&](long double v) { return v == sent; }));
            QVERIFY(std::all_of(psi.begin(), psi.end(), [&](long double v) { return v == sent; }));
        }
    }
}

// The benchmarks' yardstick must compute what the integrator computes, to
// the bit, or their ratios measure nothing.
void TestSolver::bareLoopIsTheIntegrator_data()
{
    QTest::addColumn<int>("z");
    QTest::addColumn<double>("energy");
    QTest::addColumn<double>("psi0Sign");
    QTest::addColumn<int>("steps");
    QTest::newRow("H_ground_1e5") << 1 << -13.6057 << 1.0 << 100000;
    QTest::newRow("H_runsAway") << 1 << -13.0 << 1.0 << 100000;
    QTest::newRow("He_negativeStart") << 2 << -54.4228 << -1.0 << 20000;
    QTest::newRow("H_oneStep") << 1 << -13.6057 << 1.0 << 1;
}

void TestSolver::bareLoopIsTheIntegrator()
{
    QFETCH(int, z);
    QFETCH(double, energy);
    QFETCH(double, psi0Sign);
    QFETCH(int, steps);
    // The start values stay those of hydrogen even for z = 2: both loops get the same input, and
    // only their agreement counts, not the physics.
    RunInput in = HydrogenGroundState(steps);
    in.z = z;
    in.energyEv = energy;
    in.psi0 *= psi0Sign;
    in.dpsi0 *= psi0Sign;
    Samples s(steps);
    const RunResult res = Integrate(in, s);

    std::vector<long double> w(static_cast<std::size_t>(steps) + 1), psi(w.size());
    long double sum = 0;
    const long double total = BareLoop(in, [&](int i, long double wi, long double psii) {
        w[static_cast<std::size_t>(i)] = wi;
        psi[static_cast<std::size_t>(i)] = psii;
        // Added up in the order of the calls, because floating-point sums depend on their order
        // and the result must match to the bit.
        sum = sum + wi;
    });
    // BareLoop returns the sum and both extremes as one number; adding them from left to right
    // repeats its rounding.
    QVERIFY(SameBits(total, sum + res.psiMin + res.psiMax));
    // BareLoop hands out w before normalisation, so the norm is worked out here. The order of the
    // operations matters: regrouping them could change the last bit.
    const long double norm = (sum * (in.xmax / steps)) / kShellThickness;
    for (int i = 1; i <= steps; ++i) {
        QVERIFY2(SameBits(psi[i], s.psi[i]), qPrintable(QString("psi at %1").arg(i)));
        QVERIFY2(SameBits(w[i] / norm, s.w[i]), qPrintable(QString("w at %1").arg(i)));
    }
}

QTEST_APPLESS_MAIN(TestSolver)
#include "tst_solver.moc"
