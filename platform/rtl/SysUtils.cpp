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

namespace rtl {

namespace {

std::atomic<char> gDecimalSeparator{','};

// The 18 significant decimal digits of |v| (v finite, non-zero) and the
// exponent E of the form 0.d1d2... x 10^E.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal ToDecimal18(long double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(v));
    Decimal d;
    for (const char *p = buf; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits.push_back(*p);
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
    if (std::isnan(v))
        return "NAN";
    return v < 0 ? "-INF" : "INF";
}

locale_t CLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

char DecimalSeparator() noexcept { return gDecimalSeparator.load(std::memory_order_relaxed); }
void SetDecimalSeparator(char separator) noexcept { gDecimalSeparator.store(separator, std::memory_order_relaxed); }

std::string Trim(std::string_view text)
{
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
    RoundDigits(d, precision);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();

    const char sep = DecimalSeparator();
    std::string out = value < 0 ? "-" : "";
    const int e = d.exponent;
    const int n = static_cast<int>(d.digits.size());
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
    // to_chars: exact, correctly rounded and free of the C locale.
    char buf[64];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                                 std::clamp(digits, 1, 30) - 1);
    std::string out(buf, r.ptr);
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
    if (end != c.c_str() + c.size() || !fp::IsFinite(v))
        return false;
    value = v;
    return true;
}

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
    for (char &ch : s)
        if (ch == '.' || ch == ',')
            ch = sep;
    return s;
}

namespace fp {
void RaiseZeroDivide() { throw EZeroDivide(); }
void RaiseInvalidOp() { throw EInvalidOp(); }
void RaiseOverflow() { throw EOverflow(); }
} // namespace fp

} // namespace rtl
