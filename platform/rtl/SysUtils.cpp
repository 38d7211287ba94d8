/*
 * Writes extended reals as text and reads typed numbers back, with one shared decimal separator.
 * FloatToStrGeneral and FloatToStrExponent take 18 decimal digits, round these as text and then
 * lay them out; FloatToStrDigits tries a fast path on a table of powers of ten and falls back on
 * to_chars. For reading, NormalizeNumberEntry makes an entry uniform, then TryTextToFloat checks
 * its form and hands a rebuilt copy with a point to the C library. The separator is looked up at
 * each call, so text written before it changes may no longer be readable.
 */
#include "SysUtils.h"
#include "Math.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <vector>

namespace rtl {

namespace {

// Atomic, as one thread may format while another sets it; no other data here depends on the order.
std::atomic<char> gDecimalSeparator{','};

// The 18 significant decimal digits of |v| (v finite, non-zero) and the
// exponent E of the form 0.d1d2... x 10^E.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// Needs a finite value: the loop runs up to the 'e', which infinities and NaN do not print.
// Copying digits alone skips the point, whatever character the C locale has for it.
Decimal ToDecimal18(long double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(v));
    Decimal d;
    for (const char *p = buf; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits.push_back(*p);
    // printf puts one digit before the point, the form 0.d1d2... none, hence the 1: 1234.5 prints
    // as 1.2345e+03 and gets exponent 4.
    d.exponent = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    return d;
}

// Rounds to precision digits, a 5 or more in the next digit rounding up.
void RoundDigits(Decimal &d, int precision)
{
    if (static_cast<int>(d.digits.size()) <= precision)
        return;
    const bool up = d.digits[precision] >= '5';
    d.digits.resize(precision);
    if (!up)
        return;
    // The carry runs left through the nines. If all were nines, a 1 goes in front and the exponent
    // grows: 999.96 to 4 digits becomes 0000, then 1000 with exponent 4 instead of 3.
    int i = precision - 1;
    while (i >= 0 && d.digits[i] == '9')
        d.digits[i--] = '0';
    if (i >= 0) {
        ++d.digits[i];
    } else {
        d.digits.insert(d.digits.begin(), '1');
        d.digits.resize(precision);
        ++d.exponent;
    }
}

std::string ExponentText(int e, int minDigits, bool plusSign)
{
    std::string s = std::to_string(e < 0 ? -e : e);
    if (static_cast<int>(s.size()) < minDigits)
        s.insert(0, minDigits - s.size(), '0');
    if (e < 0)
        return "-" + s;
    return plusSign ? "+" + s : s;
}

std::string NonFinite(long double v)
{
    // NaN first, as it compares false with 0 and would come out as INF.
    if (std::isnan(v))
        return "NAN";
    return v < 0 ? "-INF" : "INF";
}

// Fixes the point as the decimal mark for strtold_l, whatever locale the process has set. Made
// once, at first use.
locale_t CLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// --- 21 digits fast -------------------------------------------------------
// Saving a run's samples writes millions of numbers; the exact conversion
// costs some 400 ns each. Here a normal extended real m * 2^e is multiplied
// by a 128-bit approximation of a power of ten, which gives its 21 leading
// digits and the rest behind them. The approximations err low by less than
// 2^-110 relative, far less than the margin around a rounding tie that
// sends a value back to the exact conversion.

using U128 = unsigned __int128;

struct Power10 {
    U128 mantissa; // top bit set; 10^n is about mantissa * 2^exponent, never above
    int exponent;
};

constexpr int kMinPower = -4920;
constexpr int kMaxPower = 4960;

const std::vector<Power10> &Powers10()
{
    static const std::vector<Power10> table = [] {
        std::vector<Power10> t(static_cast<std::size_t>(kMaxPower - kMinPower + 1));
        const auto at = [&t](int n) -> Power10 & { return t[static_cast<std::size_t>(n - kMinPower)]; };
        // 10^0 is exact as 2^127 * 2^-127. The other entries each come from a neighbour, going up
        // and then down, so this one must be set first.
        at(0) = {U128{1} << 127, -127};
        for (int n = 1; n <= kMaxPower; ++n) {
            // times 5, then renormalised: 130 or 131 bits shifted back to 128
            const Power10 &p = at(n - 1);
            const U128 t0 = (p.mantissa & ~std::uint64_t{0}) * 5;
            const U128 t1 = (p.mantissa >> 64) * 5;
            const auto carry = static_cast<std::uint64_t>((t1 + (t0 >> 64)) >> 64);
            const U128 low = (t1 << 64) + t0;
            const int shift = carry < 4 ? 2 : 3;
            // Times 10 is times 5 and times 2, the latter being the 1 added to the exponent.
            // Dropping the shifted-out bits keeps the entry from exceeding the true power.
            at(n) = {(low >> shift) | (static_cast<U128>(carry) << (128 - shift)), p.exponent + shift + 1};
        }
        for (int n = -1; n >= kMinPower; --n) {
            // divided by 5 with 2 or 3 more bits, which keeps the top bit set
            const Power10 &p = at(n + 1);
            const U128 q = p.mantissa / 5;
            const auto r = static_cast<unsigned>(p.mantissa % 5);
            // q lies between 2^124 and 2^126, so a shift of 2 or 3 brings its top bit to bit 127;
            // the remainder fills the freed low bits.
            const int shift = (q >> 125) != 0 ? 2 : 3;
            at(n) = {(q << shift) + ((U128{r} << shift) / 5), p.exponent - shift - 1};
        }
        return t;
    }();
    return table;
}

// Writes "d.ddddddddddddddddddddE±xx" for a normal value and returns the
// end, or nullptr for values left to the exact conversion.
char *Digits21(long double value, char *out)
{
    std::uint64_t m = 0;
    std::uint16_t se = 0;
    std::memcpy(&m, &value, 8);
    std::memcpy(&se, reinterpret_cast<const char *>(&value) + 8, 2);
    const int biased = se & 0x7FFF;
    if (biased == 0 || (m >> 63) == 0)
        return nullptr; // zero, denormals
    const int binary = biased - 16383;                 // of the leading bit
    const int e2 = binary - 63;                        // value = m * 2^e2
    // Rounds down for negative exponents too, as the shift is arithmetic: 0.5 has binary -1 and k
    // = -1.
    int k = static_cast<int>((static_cast<std::int64_t>(binary) * 1292913986) >> 32); // floor(binary * log10 2)
    // Scaling by 10^(20 - k) puts 21 digits before the point, or 22 when the value reaches 10^(k +
    // 1): 8 gives 8 * 10^20 and 15 gives 1.5 * 10^21, both with k = 0.
    const int n = 20 - k;
    if (n < kMinPower || n > kMaxPower)
        return nullptr;
    const Power10 &p = Powers10()[static_cast<std::size_t>(n - kMinPower)];

    // 192-bit product m * mantissa as top (128 bits) : bottom (64 bits)
    const U128 lo = static_cast<U128>(m) * static_cast<std::uint64_t>(p.mantissa);
    const U128 hi = static_cast<U128>(m) * static_cast<std::uint64_t>(p.mantissa >> 64);
    const U128 top = hi + (lo >> 64);
    const auto bottom = static_cast<std::uint64_t>(lo);
    // The scaled value is top * 2^64 * 2^(e2 + exponent), so this many low bits of top lie behind
    // the point. For the value 1 it is 63 + 61 - 64 = 60.
    const int fractionBits = -(e2 + p.exponent) - 64; // of top
    if (fractionBits < 1 || fractionBits > 63)
        return nullptr;
    U128 d = top >> fractionBits;
    // The first 64 bits after the point.
    std::uint64_t f = (static_cast<std::uint64_t>(top) << (64 - fractionBits)) | (bottom >> fractionBits);

    constexpr U128 e20 = static_cast<U128>(100000000000000000000.0L);
    constexpr U128 e21 = e20 * 10;
    // d stays below 2^71, so a relative error of 2^-110 moves f by less than 2^25, well inside
    // this margin of 2^32.
    constexpr std::uint64_t margin = std::uint64_t{1} << 32;
    constexpr std::uint64_t half = std::uint64_t{1} << 63;
    if (d < e20 || d >= e21 * 10)
        return nullptr;
    bool up = false;
    if (d >= e21) {
        // one digit more than wanted: the last one joins the rest
        ++k;
        const auto last = static_cast<std::uint64_t>(d % 10);
        d /= 10;
        // rest = (last + f / 2^64) / 10, compared with one half
        if (last == 5 && f < margin)
            return nullptr;
        if (last == 4 && f > ~std::uint64_t{0} - margin)
            return nullptr;
        up = last >= 5;
    } else {
        if (f > half - margin && f < half + margin)
            return nullptr;
        up = f >= half;
    }
    d += up;
    if (d == e21) {
        d = e20;
        ++k;
    }

    // d has 21 digits: three before 10^18, eighteen after.
    const auto head = static_cast<unsigned>(d / 1000000000000000000ULL);
    std::uint64_t tail = static_cast<std::uint64_t>(d % 1000000000000000000ULL);
    char digits[21];
    for (int i = 20; i >= 3; --i) {
        digits[i] = static_cast<char>('0' + tail % 10);
        tail /= 10;
    }
    digits[2] = static_cast<char>('0' + head % 10);
    digits[1] = static_cast<char>('0' + head / 10 % 10);
    digits[0] = static_cast<char>('0' + head / 100);
    char *o = out;
    if (se & 0x8000)
        *o++ = '-';
    *o++ = digits[0];
    *o++ = '.';
    std::memcpy(o, digits + 1, 20);
    o += 20;
    *o++ = 'e';
    *o++ = k < 0 ? '-' : '+';
    const unsigned a = static_cast<unsigned>(k < 0 ? -k : k);
    // At least two exponent digits, as to_chars writes them, so both paths of FloatToStrDigits
    // give the same form.
    if (a >= 1000)
        *o++ = static_cast<char>('0' + a / 1000);
    if (a >= 100)
        *o++ = static_cast<char>('0' + a / 100 % 10);
    *o++ = static_cast<char>('0' + a / 10 % 10);
    *o++ = static_cast<char>('0' + a % 10);
    return o;
}


} // namespace

char DecimalSeparator() noexcept { return gDecimalSeparator.load(std::memory_order_relaxed); }
void SetDecimalSeparator(char separator) noexcept { gDecimalSeparator.store(separator, std::memory_order_relaxed); }

// Differs from the decimal separator, so that a number written with a comma is not split into two
// cells.
char CsvSeparator() noexcept { return DecimalSeparator() == ',' ? ';' : ','; }

std::string Trim(std::string_view text)
{
    // Through unsigned char, since where char is signed the bytes of UTF-8 letters beyond ASCII
    // would be negative and count as blank.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t b = 0, e = text.size();
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    return std::string(text.substr(b, e - b));
}

std::string FloatToStrGeneral(long double value, int precision, int expDigits)
{
    if (!fp::IsFinite(value))
        return NonFinite(value);
    if (value == 0)
        return "0";
    Decimal d = ToDecimal18(value);
    // Before the form is chosen, as a carry can change it: 99999.6 to 5 digits gets exponent 6 and
    // is written as 1E5.
    RoundDigits(d, precision);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();

    const char sep = DecimalSeparator();
    std::string out = value < 0 ? "-" : "";
    const int e = d.exponent;
    const int n = static_cast<int>(d.digits.size());
    // With expDigits 1, exponent -3 still gives 0,0001234 and exponent -4 gives 1,234E-5. Upwards,
    // fixed notation ends where more than precision digits would stand before the separator.
    if (e >= -3 && e <= precision) {
        if (e <= 0) {
            out += '0';
            out += sep;
            out.append(-e, '0');
            out += d.digits;
        } else {
            out += d.digits.substr(0, std::min(e, n));
            if (n < e)
                out.append(e - n, '0');
            if (n > e) {
                out += sep;
                out += d.digits.substr(e);
            }
        }
    } else {
        out += d.digits[0];
        if (n > 1) {
            out += sep;
            out += d.digits.substr(1);
        }
        out += 'E';
        out += ExponentText(e - 1, expDigits, false);
    }
    return out;
}

std::string FloatToStrExponent(long double value, int precision, int expDigits)
{
    if (!fp::IsFinite(value))
        return NonFinite(value);
    Decimal d;
    if (value == 0) {
        d.digits.assign(precision, '0');
        d.exponent = 1;
    } else {
        d = ToDecimal18(value);
        RoundDigits(d, precision);
        if (static_cast<int>(d.digits.size()) < precision)
            d.digits.append(precision - d.digits.size(), '0');
    }
    std::string out = value < 0 ? "-" : "";
    out += d.digits[0];
    if (precision > 1) {
        out += DecimalSeparator();
        out += d.digits.substr(1);
    }
    out += 'E';
    out += ExponentText(d.exponent - 1, expDigits, true);
    return out;
}

std::string FloatToStrDigits(long double value, int digits)
{
    if (!fp::IsFinite(value))
        return NonFinite(value);
    char buf[64];
    // 21 digits are what a 64-bit significand needs to be read back unchanged. Zero, denormals and
    // near ties come back null.
    char *end = digits == 21 ? Digits21(value, buf) : nullptr;
    if (!end) {
        // to_chars: exact, correctly rounded and free of the C locale.
        end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, std::clamp(digits, 1, 30) - 1)
                  .ptr;
    }
    std::string out(buf, end);
    for (char &ch : out) {
        if (ch == '.')
            ch = DecimalSeparator();
        else if (ch == 'e')
            ch = 'E';
    }
    return out;
}

bool TryTextToFloat(std::string_view text, long double &value)
{
    const char sep = DecimalSeparator();
    std::size_t i = 0;
    std::string c;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        c += text[i++];
    std::string intPart, fracPart;
    bool hasSep = false;
    while (i < text.size() && IsDigit(text[i]))
        intPart += text[i++];
    if (i < text.size() && text[i] == sep) {
        hasSep = true;
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            fracPart += text[i++];
    }
    // A separator may stand without digits before it, so ,5 passes and becomes 0.5; an exponent
    // alone does not.
    if (intPart.empty() && !hasSep)
        return false;
    c += intPart.empty() ? "0" : intPart;
    c += '.';
    c += fracPart.empty() ? "0" : fracPart;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        c += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            c += text[i++];
        const std::size_t start = i;
        while (i < text.size() && IsDigit(text[i]))
            c += text[i++];
        if (i == start)
            return false;
    }
    if (i != text.size())
        return false;
    char *end = nullptr;
    const long double v = strtold_l(c.c_str(), &end, CLocale());
    // Too large a number comes back infinite and is refused; one too small passes as zero or a
    // denormal. value keeps its old content on every failure.
    if (end != c.c_str() + c.size() || !fp::IsFinite(v))
        return false;
    value = v;
    return true;
}

// Takes leading spaces, a sign, and hexadecimal after $, x or 0x: -$10 is -16. Trailing spaces are
// refused.
bool TryStrToInt(std::string_view text, std::int32_t &value)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == text.size())
        return false;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        int digit;
        if (IsDigit(ch))
            digit = ch - '0';
        else if (base == 16 && ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        else if (base == 16 && ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        else
            return false;
        magnitude = magnitude * base + digit;
        // Checked after each digit, which keeps magnitude far from 64-bit overflow. 2^31 itself
        // must pass for -2147483648; without the minus the test below refuses it. $FFFFFFFF fails
        // instead of becoming -1.
        if (magnitude > (std::int64_t{1} << 31))
            return false;
    }
    const std::int64_t v = negative ? -magnitude : magnitude;
    if (v > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

std::string NormalizeNumberEntry(std::string_view text)
{
    std::string s = Trim(text);
    const char sep = DecimalSeparator();
    // Both marks become the separator, with no thousands grouping: under a comma, 1.234,5 turns
    // into 1,234,5, which TryTextToFloat refuses.
    for (char &ch : s)
        if (ch == '.' || ch == ',')
            ch = sep;
    return s;
}

namespace fp {
// These must throw: Math.h declares them [[noreturn]], and its checks rely on not going on after
// the call.
void RaiseZeroDivide() { throw EZeroDivide(); }
void RaiseInvalidOp() { throw EInvalidOp(); }
void RaiseOverflow() { throw EOverflow(); }
} // namespace fp

} // namespace rtl
