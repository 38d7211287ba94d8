// The general and scientific formats for any 80-bit pattern (NaNs,
// infinities, denormals, x87 pseudo-encodings), every precision and
// exponent width, both separators. A shown value that reads back must read
// to what it shows: formatting the read value shows the same text.
#include <rtl/SysUtils.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 12)
        return 0;
    long double value = 0;
    std::memcpy(&value, data, 10); // the x87 format's 80 bits; the rest is padding
    const int precision = 1 + data[10] % 18;
    const int expDigits = data[11] % 5;
    rtl::SetDecimalSeparator((data[11] & 0x80) != 0 ? ',' : '.');
    const bool general = (data[11] & 0x40) != 0;
    if (general && precision < 2)
        return 0;
    const auto format = [&](long double v) {
        return general ? rtl::FloatToStrGeneral(v, precision, expDigits)
                       : rtl::FloatToStrExponent(v, precision, expDigits);
    };
    // Any digit count: no crash; 21 digits read back to the very bits of a
    // canonical finite value (explicit integer bit set exactly for normals).
    const int digits = 1 + data[10] % 30;
    const std::string exact = rtl::FloatToStrDigits(value, digits);
    std::uint64_t mantissa = 0;
    std::uint16_t exponent = 0;
    std::memcpy(&mantissa, data, 8);
    std::memcpy(&exponent, data + 8, 2);
    const bool integerBit = (mantissa >> 63) != 0;
    const bool biased = (exponent & 0x7fff) != 0;
    const int kind = std::fpclassify(value);
    const bool canonical = (kind == FP_NORMAL && integerBit && biased) ||
                           ((kind == FP_SUBNORMAL || kind == FP_ZERO) && !integerBit && !biased);
    if (canonical) {
        long double back = 0;
        const std::string full = rtl::FloatToStrDigits(value, 21);
        if (!rtl::TryTextToFloat(full, back) || back != value || std::signbit(back) != std::signbit(value))
            std::abort();
    }
    (void)exact;
    const std::string shown = format(value);
    if (shown.empty())
        std::abort();
    long double read = 0;
    if (!rtl::TryTextToFloat(shown, read))
        return 0; // NAN, INF, or rounded beyond the range
    // A denormal has fewer digits than the format shows; only values with
    // a full mantissa can show every digit exactly.
    if (std::fpclassify(read) != FP_NORMAL && read != 0)
        return 0;
    if (format(read) != shown)
        std::abort();
    return 0;
}
