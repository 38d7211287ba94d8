// The exact s states against their closed forms and against the integrator
// at its own eigenvalue.
#include <solver/Constants.h>
#include <solver/ConvergenceStudy.h>
#include <solver/ExactStates.h>
#include <solver/Integrator.h>
#include <rtl/SysUtils.h>

#include <QTest>

#include <cmath>
#include <vector>

using namespace solver;

namespace {

// Divides by the wanted value, which therefore must not be zero; the callers here pass 1.
long double RelativeError(long double got, long double want) { return std::fabs(got - want) / std::fabs(want); }

// The closed forms of the textbooks, in units of a0 / Z.
long double ClosedForm(int n, int z, long double r)
{
    const long double a = kBohrRadius / z;
    const long double x = r / a;
    // R has the dimension length^-1.5, which makes the integral of R^2 r^2 dr a pure number.
    const long double c = std::pow(1 / a, 1.5L);
    switch (n) {
    case 1:
        return 2 * c * std::exp(-x);
    case 2:
        return c / (2 * std::sqrt(2.0L)) * (2 - x) * std::exp(-x / 2);
    case 3:
        return 2 * c / std::pow(3.0L, 1.5L) * (1 - 2 * x / 3 + 2 * x * x / 27) * std::exp(-x / 3);
    }
    // Only n = 1 to 3 are written out, so a table row with a higher n would be compared against
    // zero.
    return 0;
}

} // namespace

// The levels, radial functions and curves are checked on their own first; the last test then
// brings in Bisect and Integrate.
class TestExact : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so the level texts can rely
    // on the comma.
    void init() { rtl::SetDecimalSeparator(','); }
    void levels();
    void levelTexts_data();
    void levelTexts();
    void nearestState_data();
    void nearestState();
    void closedForms_data();
    void closedForms();
    void normalised();
    void curveNormalisedLikeTheRun();
    void numericalWApproachesExact();
};

void TestExact::levels()
{
    for (int z = 1; z <= 5; ++z)
        for (int n = 1; n <= 6; ++n) {
            // Compared with ==, so the order of operations counts: multiplying by z * z first and
            // dividing last fixes the roundings.
            const long double asWritten = -kRydberg * static_cast<long double>(z * z) / static_cast<long double>(n * n);
            QVERIFY2(ExactLevel(z, n) == asWritten, qPrintable(QStringLiteral("Z=%1 n=%2").arg(z).arg(n)));
        }
}

// Six significant digits as the ladder labels them.
void TestExact::levelTexts_data()
{
    QTest::addColumn<int>("z");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("H 1s") << 1 << 1 << "-13,6057";
    QTest::newRow("H 2s") << 1 << 2 << "-3,40142";
    QTest::newRow("H 3s") << 1 << 3 << "-1,51174";
    QTest::newRow("He+ 1s") << 2 << 1 << "-54,4228";
    // Here the sixth significant digit is a zero, which the test removes from the expected text
    // before comparing.
    QTest::newRow("B4+ 6s") << 5 << 6 << "-9,44840";
}

void TestExact::levelTexts()
{
    QFETCH(int, z);
    QFETCH(int, n);
    QFETCH(QString, text);
    QString got = QString::fromStdString(rtl::FloatToStrGeneral(ExactLevel(z, n), 6, 2));
    // The general format drops trailing zeros.
    QCOMPARE(got, text.endsWith('0') ? text.chopped(1) : text);
}

void TestExact::nearestState_data()
{
    QTest::addColumn<int>("z");
    QTest::addColumn<long double>("energy");
    QTest::addColumn<int>("state");
    QTest::newRow("H below 1s") << 1 << -20.0L << 1;
    QTest::newRow("H near 1s") << 1 << -13.0L << 1;
    // The distance is 5.6 eV to -13.6 and 4.6 eV to -3.4, so the second state wins.
    QTest::newRow("H between 1s and 2s, nearer 2s") << 1 << -8.0L << 2;
    QTest::newRow("H near 3s") << 1 << -1.4L << 3;
    QTest::newRow("He+ near 2s") << 2 << -13.0L << 2;
    // The levels crowd together towards zero energy, so the answer is capped at the highest state
    // kept.
    QTest::newRow("H just below 0: the highest kept") << 1 << -1e-6L << kExactStates;
    QTest::newRow("zero: none") << 1 << 0.0L << 0;
    QTest::newRow("positive: none") << 1 << 2.0L << 0;
}

void TestExact::nearestState()
{
    QFETCH(int, z);
    QFETCH(long double, energy);
    QFETCH(int, state);
    QCOMPARE(NearestState(energy, z), state);
}

void TestExact::closedForms_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("z");
    for (int n = 1; n <= 3; ++n)
        for (int z : {1, 3})
            QTest::newRow(qPrintable(QStringLiteral("n=%1 Z=%2").arg(n).arg(z))) << n << z;
}

void TestExact::closedForms()
{
    QFETCH(int, n);
    QFETCH(int, z);
    // Since x is r in units of a0 / Z, both charges are tested at the same points of the curve.
    // The 3s function has nodes at about 1.90 and 7.10, so x = 7 falls close to one, where a
    // relative error would say little.
    for (long double x : {0.0L, 0.3L, 1.0L, 2.5L, 7.0L, 20.0L}) {
        const long double r = x * kBohrRadius / z;
        const long double want = ClosedForm(n, z, r);
        const long double got = RadialFunction(n, z, r);
        // Away from the nodes the relative error; near them the absolute.
        QVERIFY2(std::fabs(got - want) <= 1e-15L * std::fabs(ClosedForm(n, z, 0)),
                 qPrintable(QStringLiteral("x=%1").arg(static_cast<double>(x))));
    }
}

// Integral of R^2 r^2 dr = 1, by Simpson's rule far beyond the last node.
void TestExact::normalised()
{
    for (int n = 1; n <= kExactStates; ++n) {
        const int z = 1 + n % 5;
        // The range grows with n^2 as the state does. At its end the exponential factor of R^2 is
        // down to exp(-80 n), so cutting off there costs nothing noticeable.
        const long double end = 40.0L * n * n * kBohrRadius / z;
        const int m = 200000;
        const long double h = end / m;
        long double sum = 0;
        for (int i = 0; i <= m; ++i) {
            const long double r = i * h;
            const long double f = RadialFunction(n, z, r) * RadialFunction(n, z, r) * r * r;
            // Simpson's weights 1, 4, 2, ..., 4, 1 need an even number of intervals, which m must
            // keep.
            sum += f * (i == 0 || i == m ? 1 : (i % 2 ? 4 : 2));
        }
        QVERIFY2(RelativeError(sum * h / 3, 1) < 1e-9L, qPrintable(QStringLiteral("n=%1").arg(n)));
    }
}

void TestExact::curveNormalisedLikeTheRun()
{
    const ExactCurve curve(2, 1, 1.04e-9L, 100000, 0.19947L);
    long double sum = 0;
    for (int i = 0; i <= curve.Steps(); ++i)
        sum += curve.W(i);
    // W is the probability in a shell of kShellThickness, so the sum is scaled by the step width
    // over that thickness before it is compared with 1.
    QVERIFY(RelativeError(sum * (curve.XMax() / curve.Steps()) / kShellThickness, 1) < 1e-14L);
    QCOMPARE(curve.W(0), 0.0L);
    QCOMPARE(curve.Psi(0), 0.19947L);
    // psi's one node lies at r = 2 a0, 105,8 pm: sample 10176,4.
    QVERIFY(curve.Psi(10176) > 0);
    QVERIFY(curve.Psi(10177) < 0);
    QVERIFY(curve.Psi(100000) < 0);
}

// At the integrator's eigenvalue E(N) its W lies on the exact one, the
// closer the more steps.
void TestExact::numericalWApproachesExact()
{
    const long double xmax = 7.8e-10L, psi0 = 0.56419L, dpsi0 = -1.06616e10L;
    // A loose start: the first pass only has to get below 0.2, the second below a fifth of the
    // first error.
    long double previous = 1;
    for (int n : {10000, 100000}) {
        const RunInput base{-13.6057L, xmax, 1, n, psi0, dpsi0};
        const StudyRow row = Bisect(base, -13.6057L, -13.0L);
        QVERIFY(row.found);
        std::vector<long double> w(n + 1), psi(n + 1);
        // Integrates once more at the energy Bisect found, since the start value in base is not
        // the eigenvalue for this step count.
        Integrate({row.energy, xmax, 1, n, psi0, dpsi0}, w, psi);
        const ExactCurve exact(1, 1, xmax, n, psi0);
        long double worst = 0;
        for (int i = 0; i <= n; ++i)
            worst = std::max(worst, std::fabs(w[i] - exact.W(i)));
        // Ten times the steps should cut the error of a first-order scheme about tenfold; asking
        // for a factor of five leaves some margin.
        QVERIFY2(worst < previous / 5, qPrintable(QStringLiteral("N=%1: %2").arg(n).arg(static_cast<double>(worst))));
        previous = worst;
    }
    QVERIFY(previous < 2e-4L); // of a peak of 0.1
}

QTEST_APPLESS_MAIN(TestExact)
#include "tst_exact.moc"
