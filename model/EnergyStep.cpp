/*
 * Moves a decimal number given as text by whole units of its last place, without passing through
 * binary fractions. Parse splits the text into sign, digits and place; StepOf hands out the place
 * alone. Turned brings the digits to the step's decimals, adds the units as an integer and puts
 * the separator back in.
 */
#include "EnergyStep.h"

#include <rtl/SysUtils.h>

#include <cstdint>
#include <limits>

namespace model {

namespace {

struct Decimal {
    bool negative = false;
    std::string digits; // integer and fraction digits, no separator
    EnergyStep step;
};

std::optional<Decimal> Parse(const std::string &raw)
{
    const std::string text = rtl::NormalizeNumberEntry(raw);
    Decimal d;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        d.negative = text[i++] == '-';
    bool separator = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            d.digits += c;
            if (separator)
                ++d.step.decimals;
        } else if (c == rtl::DecimalSeparator() && !separator) {
            separator = true;
        } else {
            break;
        }
    }
    // Catches an empty text as well as a lone sign or separator.
    if (d.digits.empty())
        return std::nullopt;
    if (i < text.size()) {
        if (text[i] != 'E' && text[i] != 'e')
            return std::nullopt;
        ++i;
        bool minus = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            minus = text[i++] == '-';
        // At most four exponent digits, so e stays within 9999 and cannot overflow.
        if (i == text.size() || text.size() - i > 4)
            return std::nullopt;
        int e = 0;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            e = e * 10 + (text[i] - '0');
        }
        d.step.exponent = minus ? -e : e;
    }
    return d;
}

} // namespace

std::optional<EnergyStep> StepOf(const std::string &text)
{
    const std::optional<Decimal> d = Parse(text);
    if (!d)
        return std::nullopt;
    return d->step;
}

std::optional<std::string> Turned(const std::string &text, const EnergyStep &step, long long units)
{
    std::optional<Decimal> d = Parse(text);
    // Fewer decimals than the step are fine, as zeros can fill them; more would be lost.
    if (!d || d->step.exponent != step.exponent || d->step.decimals > step.decimals)
        return std::nullopt;
    // With one decimal, "-15" becomes the digits 150; one unit up gives -149, written as -14,9
    // where the comma is the separator.
    d->digits.append(static_cast<std::size_t>(step.decimals - d->step.decimals), '0');
    // Whole units of the step, exactly, as long as they fit.
    constexpr long long kMax = std::numeric_limits<long long>::max() / 100;
    long long n = 0;
    for (const char c : d->digits) {
        n = n * 10 + (c - '0');
        // Checked after every digit: n is at most kMax before the next one, so n * 10 + 9 still
        // fits, and so does the sum with units below.
        if (n > kMax)
            return std::nullopt;
    }
    if (d->negative)
        n = -n;
    if (units > kMax || units < -kMax)
        return std::nullopt;
    n += units;
    std::string digits = std::to_string(n < 0 ? -n : n);
    // Leaves at least one digit before the separator: 5 with two decimals becomes 005, then 0,05.
    if (digits.size() <= static_cast<std::size_t>(step.decimals))
        digits.insert(0, static_cast<std::size_t>(step.decimals) + 1 - digits.size(), '0');
    // The sign comes from the moved value, so -0,1 turned up by one reads 0,0 without a minus.
    std::string out = n < 0 ? "-" : "";
    out += digits.substr(0, digits.size() - static_cast<std::size_t>(step.decimals));
    if (step.decimals > 0) {
        out += rtl::DecimalSeparator();
        out += digits.substr(digits.size() - static_cast<std::size_t>(step.decimals));
    }
    if (step.exponent != 0)
        out += "E" + std::to_string(step.exponent);
    return out;
}

} // namespace model
