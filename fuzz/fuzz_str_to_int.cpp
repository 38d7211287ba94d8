// The spin edits' integer conversion against a plain reference.
#include <rtl/SysUtils.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Blanks, sign, "$"/"x"/"X"/"0x"/"0X" for hexadecimal, digits; 32 bits.
bool Reference(std::string_view t, std::int32_t &out)
{
    // Blanks are skipped in front only; one after the digits stops from_chars early, and the end
    // check then rejects the text.
    const std::size_t start = t.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return false;
    t.remove_prefix(start);
    bool negative = false;
    if (t.front() == '+' || t.front() == '-') {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    // A lone sign leaves the text empty here, so that is tested before front() is called.
    if (!t.empty() && (t.front() == '$' || t.front() == 'x' || t.front() == 'X')) {
        base = 16;
        t.remove_prefix(1);
    } else if (t.starts_with("0x") || t.starts_with("0X")) {
        base = 16;
        t.remove_prefix(2);
    }
    if (t.empty())
        return false;
    std::uint64_t magnitude = 0;
    // The unsigned target takes no minus of its own, so "+-5" fails here, as does a number beyond
    // 64 bits.
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), magnitude, base);
    if (error != std::errc() || end != t.data() + t.size())
        return false;
    // The negative side reaches one further: "-2147483648" passes, while "2147483648" and
    // "$80000000" exceed 2147483647 and are refused.
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    if (magnitude > static_cast<std::uint64_t>(limit))
        return false;
    const auto m = static_cast<std::int64_t>(magnitude);
    out = static_cast<std::int32_t>(negative ? -m : m);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    // Both start at 7, so a failed conversion that wrote some other number shows in got.
    std::int32_t got = 7;
    std::int32_t want = 7;
    const bool ok = rtl::TryStrToInt(text, got);
    const bool refOk = Reference(text, want);
    if (ok != refOk || (ok && got != want))
        std::abort();
    if (!ok && got != 7)
        std::abort(); // a failure leaves the value alone
    return 0;
}
