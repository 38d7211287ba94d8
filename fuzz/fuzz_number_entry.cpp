// A typed number field: the entry rule, then text to extended. The first
// byte picks the regional separator.
#include <rtl/SysUtils.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char sep = (data[0] & 1) != 0 ? ',' : '.';
    rtl::SetDecimalSeparator(sep);
    const std::string_view typed(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::string normalized = rtl::NormalizeNumberEntry(typed);
    if (rtl::NormalizeNumberEntry(normalized) != normalized)
        std::abort(); // the rule must be idempotent
    for (const char c : normalized)
        if (c == (sep == ',' ? '.' : ','))
            std::abort(); // both marks become the separator
    if (!normalized.empty() && (static_cast<unsigned char>(normalized.front()) <= 32 ||
                                static_cast<unsigned char>(normalized.back()) <= 32))
        std::abort(); // trimmed
    long double value = 0;
    if (rtl::TryTextToFloat(normalized, value)) {
        if (!std::isfinite(value))
            std::abort();
        // What was read, shown at full precision, reads back to what it shows.
        long double again = 0;
        const std::string shown = rtl::FloatToStrExponent(value, 18, 0);
        if (!rtl::TryTextToFloat(shown, again))
            std::abort();
        if (std::fpclassify(value) == FP_NORMAL && rtl::FloatToStrExponent(again, 18, 0) != shown)
            std::abort();
    }
    return 0;
}
