/*
 * Checks the number formatting and parsing of rtl, its fp arithmetic, which turns floating-point
 * faults into exceptions, and its sample buffer. A slot ending in _data fills a table, and Qt Test
 * runs the slot of the same name once for each row. Text and number conversions share one decimal
 * separator for the whole process, so the tests that depend on it hold a SeparatorScope while they
 * convert. The bit-exact tests build long doubles from raw parts and compare ten bytes, which ties
 * them to the little-endian x87 extended format with its 64-bit mantissa.
 */
#include <rtl/Math.h>
#include <rtl/SampleBuffer.h>
#include <rtl/SysUtils.h>

#include <QTest>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace rtl;

// Makes long double known to Qt's meta type system, by which a test table identifies the type of a
// column and QFETCH checks the type it reads.
Q_DECLARE_METATYPE(long double)

// Restores the process-wide separator whatever a test does.
struct SeparatorScope {
    // The member initializer reads the old separator before the body replaces it; in the other
    // order the new one would be saved and later "restored".
    explicit SeparatorScope(char sep) : saved(DecimalSeparator()) { SetDecimalSeparator(sep); }
    // A failing QCOMPARE or QVERIFY leaves the test function early, so only a destructor is sure
    // to run and keep the separator from leaking into the next row.
    ~SeparatorScope() { SetDecimalSeparator(saved); }
    char saved;
};

// Qt Test finds the tests through the meta object, so a new test has to be a private slot. The moc
// file included at the end of this source supplies that meta object, because the class is declared
// in a .cpp file.
class TestRtl : public QObject {
    Q_OBJECT
private slots:
    void generalFormat_data();
    void generalFormat();
    void exponentFormat_data();
    void exponentFormat();
    void textToFloat_data();
    void textToFloat();
    void strToInt_data();
    void strToInt();
    void numberEntry_data();
    void numberEntry();
    void digitsFormat_data();
    void digitsFormat();
    void digitsRoundTrip_data();
    void digitsRoundTrip();
    void digitsRoundTripOfRandomBits();
    void digitsAsTheCLibrary();
    void trim();
    void faults();
    void faultTexts();
    void sampleBuffer();
};

// Here precision counts significant digits and digits is the least width of the exponent: 1234
// with 3 and 2 becomes 1,23E03. The rows expect fixed notation while the integer part fits into
// precision digits, and small values stay fixed down to 0,0001. Trailing zeros are dropped in both
// notations.
void TestRtl::generalFormat_data()
{
    QTest::addColumn<char>("sep");
    QTest::addColumn<long double>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0.02_p3") << ',' << 0.02L << 3 << 0 << "0,02";
    QTest::newRow("2e14_p3d2") << ',' << 2e14L << 3 << 2 << "2E14";
    QTest::newRow("1234_p3d2") << ',' << 1234.0L << 3 << 2 << "1,23E03";
    QTest::newRow("15000_p4d1") << ',' << 15000.0L << 4 << 1 << "1,5E4";
    QTest::newRow("300_p15") << ',' << 300.0L << 15 << 0 << "300";
    QTest::newRow("minusRy_p6d2") << ',' << -13.605697829665293446L << 6 << 2 << "-13,6057";
    QTest::newRow("zero") << ',' << 0.0L << 15 << 0 << "0";
    // The general format drops the sign of a negative zero, whereas FloatToStrDigits has to keep
    // it for the round trip.
    QTest::newRow("negativeZero") << ',' << -0.0L << 15 << 0 << "0";
    QTest::newRow("0.0001_fixedAtEminus3") << ',' << 0.0001L << 15 << 0 << "0,0001";
    QTest::newRow("0.00001_scientific") << ',' << 0.00001L << 15 << 0 << "1E-5";
    QTest::newRow("0.0078_p4") << ',' << 0.0078L << 4 << 1 << "0,0078";
    QTest::newRow("1000_p4_fixedAtEequalsP") << ',' << 1000.0L << 4 << 1 << "1000";
    // Rounding 999,96 to four digits carries into a fourth integer digit. Four still fit the
    // precision of 4, so the result stays fixed.
    QTest::newRow("999.96_p4_carries") << ',' << 999.96L << 4 << 1 << "1000";
    // Five integer digits exceed the precision of 4, so this goes scientific. The mantissa 9,99995
    // then rounds up to 10, which must become 1 with the exponent raised from 4 to 5.
    QTest::newRow("99999.5_p4_carriesIntoExponent") << ',' << 99999.5L << 4 << 1 << "1E5";
    QTest::newRow("residue_p15") << ',' << -2.71050543121376e-8L << 15 << 0 << "-2,71050543121376E-8";
    QTest::newRow("1.2E15_p3d2") << ',' << 1.2e15L << 3 << 2 << "1,2E15";
    QTest::newRow("-0.002_p3d2") << ',' << -0.002L << 3 << 2 << "-0,002";
    QTest::newRow("pointLocale") << '.' << 0.02L << 3 << 0 << "0.02";
    QTest::newRow("pointLocale_minusRy") << '.' << -13.605697829665293446L << 6 << 2 << "-13.6057";
}

void TestRtl::generalFormat()
{
    QFETCH(char, sep);
    QFETCH(long double, value);
    QFETCH(int, precision);
    QFETCH(int, digits);
    QFETCH(QString, expected);
    SeparatorScope scope(sep);
    QCOMPARE(QString::fromStdString(FloatToStrGeneral(value, precision, digits)), expected);
}

void TestRtl::exponentFormat_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("psi0_H") << 0.56418958354775628695L << "5,64190E-01";
    QTest::newRow("dpsi0_H") << -1.0661557e10L << "-1,06616E+10";
    QTest::newRow("one") << 1.28607L << "1,28607E+00";
    QTest::newRow("zero") << 0.0L << "0,00000E+00";
    // Five decimals turn 9,999996 into 10,00000, so the mantissa must be brought back to one
    // integer digit and the exponent raised to 1.
    QTest::newRow("carry") << 9.999996L << "1,00000E+01";
    // Two is a minimum for the exponent digits, not a limit: a third one is written when needed.
    QTest::newRow("largeExponent") << 1.5e123L << "1,50000E+123";
}

void TestRtl::exponentFormat()
{
    QFETCH(long double, value);
    QFETCH(QString, expected);
    SeparatorScope scope(',');
    // Six significant digits give one before the separator and five after it; the 2 is the least
    // number of exponent digits.
    QCOMPARE(QString::fromStdString(FloatToStrExponent(value, 6, 2)), expected);
}

// The value column matters only in rows with ok set. For a rejected text the test expects the
// output variable to be untouched instead.
void TestRtl::textToFloat_data()
{
    QTest::addColumn<char>("sep");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<long double>("value");
    QTest::newRow("comma") << ',' << "-13,6057" << true << -13.6057L;
    QTest::newRow("integer") << ',' << "390" << true << 390.0L;
    // A separator without digits counts as zero, while an empty text or a sign alone is rejected
    // further down.
    QTest::newRow("loneSeparator_isZero") << ',' << "," << true << 0.0L;
    QTest::newRow("signedFraction") << ',' << "+,5" << true << 0.5L;
    QTest::newRow("trailingSeparator") << ',' << "1," << true << 1.0L;
    QTest::newRow("exponent") << ',' << "5,64190E-01" << true << 0.564190L;
    QTest::newRow("lowerExponent") << ',' << "1e3" << true << 1000.0L;
    // The two ends of the range are treated differently: a number too small for an extended real
    // is accepted as zero, but 1e5000, beyond the largest one, is rejected.
    QTest::newRow("underflowIsZero") << ',' << "1e-5000" << true << 0.0L;
    QTest::newRow("empty_reject") << ',' << "" << false << 0.0L;
    QTest::newRow("loneMinus_reject") << ',' << "-" << false << 0.0L;
    QTest::newRow("lonePlus_reject") << ',' << "+" << false << 0.0L;
    // The parser takes the current separator only. Accepting either sign is left to
    // NormalizeNumberEntry, which has to run first on typed text.
    QTest::newRow("point_underComma_reject") << ',' << "1.5" << false << 0.0L;
    QTest::newRow("grouping_reject") << ',' << "1,234,5" << false << 0.0L;
    QTest::newRow("exponentOnly_reject") << ',' << "E5" << false << 0.0L;
    QTest::newRow("exponentWithoutDigits_reject") << ',' << "1E+" << false << 0.0L;
    QTest::newRow("letters_reject") << ',' << "abc" << false << 0.0L;
    QTest::newRow("innerBlank_reject") << ',' << "1 5" << false << 0.0L;
    QTest::newRow("beyondExtended_reject") << ',' << "1e5000" << false << 0.0L;
    QTest::newRow("nan_reject") << ',' << "nan" << false << 0.0L;
    QTest::newRow("pointLocale") << '.' << "-13.6057" << true << -13.6057L;
    QTest::newRow("pointLocale_comma_reject") << '.' << "-13,6057" << false << 0.0L;
}

void TestRtl::textToFloat()
{
    QFETCH(char, sep);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(long double, value);
    SeparatorScope scope(sep);
    // A marker that no accepted row expects, so a failed parse that still wrote to its output
    // would show up.
    long double v = -99;
    QCOMPARE(TryTextToFloat(text.toStdString(), v), ok);
    if (ok)
        QCOMPARE(v, value);
    else
        QCOMPARE(v, -99.0L);
}

// Hexadecimal is accepted after $, x or 0x in either case. Blanks may lead but not trail, and a
// prefix without digits is no number.
void TestRtl::strToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << "123" << true << 123;
    QTest::newRow("leadingBlanks") << "  42" << true << 42;
    QTest::newRow("minus") << "-7" << true << -7;
    QTest::newRow("plus") << "+7" << true << 7;
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("dollarHex") << "$FF" << true << 255;
    QTest::newRow("xHex") << "x10" << true << 16;
    QTest::newRow("XHex") << "X10" << true << 16;
    QTest::newRow("0xHex") << "0x1F" << true << 31;
    QTest::newRow("0XHex") << "0X1f" << true << 31;
    QTest::newRow("max") << "2147483647" << true << 2147483647;
    // The literal 2147483648 does not fit an int, so the lowest value is formed as long long and
    // then converted. It has no positive counterpart, which is why the same digits without the
    // minus are rejected below.
    QTest::newRow("min") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("empty_reject") << "" << false << 0;
    QTest::newRow("blank_reject") << " " << false << 0;
    QTest::newRow("loneMinus_reject") << "-" << false << 0;
    QTest::newRow("overMax_reject") << "2147483648" << false << 0;
    QTest::newRow("trailingLetter_reject") << "12a" << false << 0;
    QTest::newRow("trailingBlank_reject") << "12 " << false << 0;
    QTest::newRow("fraction_reject") << "1,5" << false << 0;
    QTest::newRow("hexWithoutDigits_reject") << "0x" << false << 0;
    QTest::newRow("dollarOnly_reject") << "$" << false << 0;
}

void TestRtl::strToInt()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    std::int32_t v = -99;
    QCOMPARE(TryStrToInt(text.toStdString(), v), ok);
    QCOMPARE(v, ok ? value : -99);
}

// Normalizing trims the text and turns points and commas alike into the current separator. It does
// not judge the result: 1.234,5 becomes 1,234,5, and the parser then rejects it for its two
// separators.
void TestRtl::numberEntry_data()
{
    QTest::addColumn<char>("sep");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalized");
    QTest::addColumn<bool>("ok");
    QTest::newRow("pointBecomesComma") << ',' << " -13.6057 " << "-13,6057" << true;
    QTest::newRow("groupingFails") << ',' << "1.234,5" << "1,234,5" << false;
    // The point is replaced even between letters; the text fails later because of the letters.
    QTest::newRow("lettersKeepTheirDots") << ',' << "abc.d" << "abc,d" << false;
    QTest::newRow("pointLocale_commaBecomesPoint") << '.' << "-13,6057" << "-13.6057" << true;
    QTest::newRow("pointLocale_startValue") << '.' << "5,64190E-01" << "5.64190E-01" << true;
}

void TestRtl::numberEntry()
{
    QFETCH(char, sep);
    QFETCH(QString, text);
    QFETCH(QString, normalized);
    QFETCH(bool, ok);
    SeparatorScope scope(sep);
    const std::string n = NormalizeNumberEntry(text.toStdString());
    QCOMPARE(QString::fromStdString(n), normalized);
    // Only the verdict is compared here, so v needs no start value; textToFloat checks the parsed
    // numbers.
    long double v;
    QCOMPARE(TryTextToFloat(n, v), ok);
}

namespace {

// The 80 bits of an extended real; padding bytes are not compared.
bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// Bytes 0 to 7 take the mantissa with its explicit integer bit, bytes 8 and 9 the 15-bit exponent
// with the sign on top. For example, mantissa 0x8000000000000000 with 0x3FFF gives 1.0, and adding
// 0x8000 to the second part gives -1.0.
long double FromBits(std::uint64_t mantissa, std::uint16_t signAndExponent)
{
    long double v = 0;
    std::memcpy(&v, &mantissa, 8);
    std::memcpy(reinterpret_cast<char *>(&v) + 8, &signAndExponent, 2);
    return v;
}

} // namespace

// Here digits counts all significant digits, so 21 leaves 20 after the separator. Unlike the
// general format, trailing zeros stay and the exponent carries its sign and at least two digits.
void TestRtl::digitsFormat_data()
{
    QTest::addColumn<char>("sep");
    QTest::addColumn<long double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one") << ',' << 1.0L << 21 << "1,00000000000000000000E+00";
    QTest::newRow("pointLocale") << '.' << 1.0L << 21 << "1.00000000000000000000E+00";
    // The extended real nearest to a tenth lies slightly above it, by about 1.4E-21, and the 21st
    // digit is the first to show it.
    QTest::newRow("tenthIsNotExact") << ',' << 0.1L << 21 << "1,00000000000000000001E-01";
    QTest::newRow("negative") << ',' << -13.605697829665293446L << 21 << "-1,36056978296652934463E+01";
    QTest::newRow("zero") << ',' << 0.0L << 21 << "0,00000000000000000000E+00";
    QTest::newRow("negativeZeroKeepsSign") << ',' << -0.0L << 21 << "-0,00000000000000000000E+00";
    // 2,5 is exact in binary and so a true tie, which goes to the even digit 2. With a single
    // digit the separator is dropped as well.
    QTest::newRow("exactTieGoesToEven") << ',' << 2.5L << 1 << "2E+00";
    // 9,96 rounds to 10,0 at two digits; the carry moves into the exponent and still leaves two
    // digits.
    QTest::newRow("carryIntoExponent") << ',' << 9.96L << 2 << "1,0E+01";
    QTest::newRow("largest") << ',' << LDBL_MAX << 21 << "1,18973149535723176502E+4932";
    QTest::newRow("smallestDenormal") << ',' << std::numeric_limits<long double>::denorm_min() << 21
                                      << "3,64519953188247460253E-4951";
    // Values that are not finite come out as words, without separator or exponent.
    QTest::newRow("infinity") << ',' << HUGE_VALL << 21 << "INF";
    QTest::newRow("minusInfinity") << ',' << -HUGE_VALL << 21 << "-INF";
    QTest::newRow("nan") << ',' << std::numeric_limits<long double>::quiet_NaN() << 21 << "NAN";
}

void TestRtl::digitsFormat()
{
    QFETCH(char, sep);
    QFETCH(long double, value);
    QFETCH(int, digits);
    QFETCH(QString, expected);
    SeparatorScope scope(sep);
    QCOMPARE(QString::fromStdString(FloatToStrDigits(value, digits)), expected);
}

void TestRtl::digitsRoundTrip_data()
{
    QTest::addColumn<long double>("value");
    const long double denormMin = std::numeric_limits<long double>::denorm_min();
    // Negative zero equals zero under ==, so a lost sign is caught only because the test compares
    // bits.
    QTest::newRow("negativeZero") << -0.0L;
    QTest::newRow("zero") << 0.0L;
    QTest::newRow("smallestDenormal") << denormMin;
    QTest::newRow("negativeSmallestDenormal") << -denormMin;
    // One smallest step below the smallest normal number: the subtraction is exact, and the result
    // has all 63 fraction bits set.
    QTest::newRow("largestDenormal") << LDBL_MIN - denormMin;
    // Exponent field 0 together with a clear top mantissa bit makes this a denormal.
    QTest::newRow("midDenormal") << FromBits(0x2B5E'1A3C'9F00'7C11ULL, 0);
    QTest::newRow("smallestNormal") << LDBL_MIN;
    QTest::newRow("largest") << LDBL_MAX;
    QTest::newRow("negativeLargest") << -LDBL_MAX;
    // The spacing halves below a power of two: this neighbour is 2^-64 away from 1, the one above
    // is 2^-63 away.
    QTest::newRow("justBelowOne") << std::nextafter(1.0L, 0.0L);
    QTest::newRow("justAboveOne") << std::nextafter(1.0L, 2.0L);
    QTest::newRow("allMantissaBits") << FromBits(~0ULL, 0x3FFF);
    QTest::newRow("tenth") << 0.1L;
    QTest::newRow("thirdOfPi") << 3.14159265358979323846264L / 3;
    QTest::newRow("rydberg") << -13.605697829665293446L;
    QTest::newRow("bohrRadiusInMetres") << 5.29177210903e-11L;
    QTest::newRow("powerOfTwo2e64") << 18446744073709551616.0L;
    // The largest odd integer an extended real can hold: it needs all 64 mantissa bits, so an
    // error in the last place shows.
    QTest::newRow("oddInteger2e64MinusOne") << 18446744073709551615.0L;
    QTest::newRow("doubleMaxWidened") << static_cast<long double>(DBL_MAX);
}

// Every extended real, written with 21 digits, reads back to the same 80
// bits under both separators.
void TestRtl::digitsRoundTrip()
{
    QFETCH(long double, value);
    for (char sep : {',', '.'}) {
        SeparatorScope scope(sep);
        const std::string text = FloatToStrDigits(value, 21);
        // No row holds 42, so a parser that reported success without storing a result would fail
        // the comparison.
        long double back = 42;
        QVERIFY2(TryTextToFloat(text, back), text.c_str());
        QVERIFY2(SameBits(back, value), text.c_str());
    }
}

// Mantissas of every shape over the whole exponent range, 18 digits being
// known too few for many of them.
void TestRtl::digitsRoundTripOfRandomBits()
{
    SeparatorScope scope(',');
    // The seed is fixed and the standard defines the generator's sequence, so a failing value
    // comes up again in the next run.
    std::mt19937_64 random(20261222);
    int fewerDigitsFail = 0;
    for (int n = 0; n < 200000; ++n) {
        const std::uint64_t mantissa = random() | 0x8000'0000'0000'0000ULL; // normal: integer bit set
        // Gives 1 to 0x7FFE. Field 0 would mean zero or a denormal, and 0x7FFF infinity or NaN,
        // which do not belong in this test.
        const auto exponent = static_cast<std::uint16_t>(1 + random() % 0x7FFE);
        const long double value = FromBits(mantissa, static_cast<std::uint16_t>(exponent | (n % 2 ? 0x8000 : 0)));
        long double back = 0;
        // To tell all 64-bit mantissas apart takes 1 + 64 * log10(2), about 20.3, so 21 digits are
        // the least that suffice in general.
        const std::string text = FloatToStrDigits(value, 21);
        QVERIFY2(TryTextToFloat(text, back), text.c_str());
        if (!SameBits(back, value))
            QFAIL(text.c_str());
        long double shorter = 0;
        QVERIFY(TryTextToFloat(FloatToStrDigits(value, 18), shorter));
        // Adds one for each value that 18 digits fail to bring back.
        fewerDigitsFail += !SameBits(shorter, value);
    }
    QVERIFY(fewerDigitsFail > 1000); // the test would notice a formatter that dropped digits
}

// The digits themselves are those of the C library's exact conversion, for
// random bits and for values with short binary or decimal forms, where
// rounding ties and carries happen.
void TestRtl::digitsAsTheCLibrary()
{
    SeparatorScope scope(',');
    // The format %.20Le writes one digit before the point and 20 after it, matching the 21 asked
    // of FloatToStrDigits. The C library's point and small e are then changed to the comma and
    // capital E used here.
    auto check = [](long double v) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "%.20Le", v);
        std::string expected(buf);
        for (char &ch : expected)
            ch = ch == '.' ? ',' : ch == 'e' ? 'E' : ch;
        const std::string text = FloatToStrDigits(v, 21);
        // QFAIL returns from the lambda only: the test counts as failed, but the loops go on with
        // the remaining values.
        if (text != expected)
            QFAIL(qPrintable(QString::fromStdString(text + " instead of " + expected)));
    };
    std::mt19937_64 random(7);
    for (int n = 0; n < 300000; ++n) {
        const auto exponent = static_cast<std::uint16_t>(1 + random() % 0x7FFE);
        check(FromBits(random() | 0x8000'0000'0000'0000ULL, exponent));
    }
    // The exponent runs from -60 to 39, so these values lie between 2^-60 and 2^40.
    for (int n = 0; n < 100000; ++n) // the magnitudes of a run's samples
        check(FromBits(random() | 0x8000'0000'0000'0000ULL, static_cast<std::uint16_t>(0x3FFF - 60 + random() % 100)));
    for (int i = 1; i < 20000; ++i) {
        check(i / 1000.0L);
        check(i * 0.1L);
        check(static_cast<long double>(i) * 390e-12L / 20000 * 1e12L);
        // A short integer scaled by 2^-100 to 2^99 stays exact, so its binary form has few bits
        // while its decimal form may be long.
        check(std::ldexp(static_cast<long double>(i), i % 200 - 100));
        // Eighths are exact in binary, and the neighbour below often starts with a long run of
        // nines, which forces carries.
        check(std::nextafter(i / 8.0L, 0.0L));
    }
    // Both ends stay normal and finite: LDBL_MIN is about 3.4E-4932, and even 1E4931 times almost
    // ten stays below LDBL_MAX, about 1.19E4932.
    for (int e = -4931; e <= 4931; ++e) { // powers of ten and their neighbours
        const long double p = std::pow(10.0L, static_cast<long double>(e));
        check(p);
        check(std::nextafter(p, 0.0L));
        check(std::nextafter(p, HUGE_VALL));
        check(-p * 9.999999999999999999L);
    }
    check(LDBL_MIN);
    check(LDBL_MAX);
    // A denormal with few significant bits, since 12345 is below 2^14.
    check(std::numeric_limits<long double>::denorm_min() * 12345);
}

void TestRtl::trim()
{
    // Control characters go along with blanks, but only at the ends. The blank after \x01 also
    // ends the escape, which would otherwise swallow a following hex digit such as a.
    QCOMPARE(QString::fromStdString(Trim("\t\x01 a b \r\n")), QString("a b"));
    QCOMPARE(QString::fromStdString(Trim("   ")), QString());
    // The UTF-8 bytes of this letter are negative where char is signed; a signed comparison
    // against the blank would trim them away.
    QCOMPARE(QString::fromStdString(Trim("\xc3\xa4")), QString::fromUtf8("ä"));
}

void TestRtl::faults()
{
    const long double inf = INFINITY;
    const long double nan = NAN;
    QVERIFY_THROWS_EXCEPTION(EZeroDivide, fp::Div(1, 0));
    // A zero divisor of either sign is a fault, but 0/0 has no limit at all and counts as an
    // invalid operation instead.
    QVERIFY_THROWS_EXCEPTION(EZeroDivide, fp::Div(-1, -0.0L));
    QVERIFY_THROWS_EXCEPTION(EInvalidOp, fp::Div(0, 0));
    QVERIFY_THROWS_EXCEPTION(EInvalidOp, fp::Sub(inf, inf));
    QVERIFY_THROWS_EXCEPTION(EInvalidOp, fp::Mul(0, inf));
    QVERIFY_THROWS_EXCEPTION(EInvalidOp, fp::Sqrt(-1));
    QVERIFY_THROWS_EXCEPTION(EInvalidOp, fp::Log10(-1));
    QVERIFY_THROWS_EXCEPTION(EZeroDivide, fp::Log10(0));
    QVERIFY_THROWS_EXCEPTION(EOverflow, fp::Mul(LDBL_MAX, 2));
    QVERIFY_THROWS_EXCEPTION(EOverflow, fp::Add(LDBL_MAX, LDBL_MAX));
    QVERIFY_THROWS_EXCEPTION(EOverflow, fp::Div(LDBL_MAX, 0.5L));
    // 2^63 is about 9.22E18, so this no longer fits a 64-bit integer.
    QVERIFY_THROWS_EXCEPTION(EInvalidOp, fp::Round(9.3e18L));
    QVERIFY_THROWS_EXCEPTION(EInvalidOp, fp::Round(nan));
    // Below -2^63 truncation must fail, while -2^63 itself still fits, as the last check of this
    // test shows.
    QVERIFY_THROWS_EXCEPTION(EInvalidOp, fp::Trunc(-0x1p63L - 4096));
    // Underflow, denormals and quiet NaN or infinite operands pass.
    QCOMPARE(fp::Mul(LDBL_MIN, LDBL_MIN), 0.0L);
    // Half the smallest denormal cannot be represented; what counts is that no exception comes and
    // the result is not negative.
    QVERIFY(fp::Div(LDBL_TRUE_MIN, 2) >= 0);
    QVERIFY(std::isnan(fp::Add(nan, 1)));
    QVERIFY(std::isinf(fp::Add(inf, 1)));
    // Dividing infinity by zero yields infinity exactly, so it is no zero-divide fault; that takes
    // a finite dividend other than zero.
    QVERIFY(std::isinf(fp::Div(inf, 0)));
    // Ties go to the even neighbour.
    QCOMPARE(fp::Round(2.5L), std::int64_t{2});
    QCOMPARE(fp::Round(3.5L), std::int64_t{4});
    QCOMPARE(fp::Round(-2.5L), std::int64_t{-2});
    // Truncation goes towards zero; rounding down would give -10.
    QCOMPARE(fp::Trunc(-9.41L), std::int64_t{-9});
    QCOMPARE(fp::Trunc(-0x1p63L), INT64_MIN);
}

// Pins the exact German wording. Both sides are decoded from UTF-8, so the umlauts are compared as
// characters.
void TestRtl::faultTexts()
{
    QCOMPARE(QString::fromStdString(EZeroDivide().Message()), QString::fromUtf8("Gleitkommadivision durch Null"));
    QCOMPARE(QString::fromStdString(EInvalidOp().Message()), QString::fromUtf8("Ungültige Gleitkommaoperation"));
    QCOMPARE(QString::fromStdString(EOverflow().Message()), QString::fromUtf8("Gleitkommaüberlauf"));
}

// Growing keeps the samples and adds zeros, also where a shrink had
// dropped samples mid-page or whole pages; every change moves the version.
void TestRtl::sampleBuffer()
{
    rtl::SampleBuffer b(100000);
    QCOMPARE(b.Count(), 100000);
    QCOMPARE(b.MappedBytes() % 4096, std::size_t{0});
    // Valid indices run from 0 to Count() inclusive, one more sample than the count. Storing i + 1
    // leaves no sample at zero, so a stale one cannot pass for a cleared one.
    for (std::int32_t i = 0; i <= b.Count(); ++i)
        b.Set(i, i + 1);
    // The sizes alternate between shrinking and growing, by one sample and by many. The negative
    // count is taken as 0.
    for (const std::int32_t n : {70000, 70001, 5, 300000, -3, 10}) {
        const std::uint64_t version = b.Version();
        // The highest index that survives the resize. Past it only zeros may follow: growing from
        // 5 to 300000 must clear 6 to 300000, and after a shrink the loop below has nothing to
        // check.
        const std::int32_t kept = std::min(b.Count(), n < 0 ? 0 : n);
        b.Resize(n);
        QVERIFY(b.Version() > version);
        QCOMPARE(b.Count(), std::max(n, 0));
        for (std::int32_t i = kept + 1; i <= b.Count(); ++i)
            if (b[i] != 0)
                QFAIL(qPrintable(QString("sample %1 after count %2").arg(i).arg(n)));
    }
    // Sample 0 outlives every resize, since a count of 0 still keeps one sample.
    QCOMPARE(b[0], 1.0L);
    QCOMPARE(b[1], 0.0L); // dropped at count -3 (that is 0)

    rtl::SampleBuffer copy;
    // Written through Writable and read back through the copy's index, so both must address the
    // same sample.
    b.Writable()[10] = 7;
    copy.Assign(b);
    QCOMPARE(copy.Count(), 10);
    QCOMPARE(copy[10], 7.0L);
}

// Supplies main without creating an application object; nothing tested here needs an event loop.
QTEST_APPLESS_MAIN(TestRtl)
#include "tst_rtl.moc"
