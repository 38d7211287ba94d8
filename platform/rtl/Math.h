// Extended arithmetic that raises the platform's arithmetic faults.
//
// Each operation follows IEEE 754 exactly: division by zero for a finite,
// non-zero dividend over zero; invalid operation when a NaN arises from
// operands that are not NaN (0/0, inf-inf, 0*inf, sqrt or log of a negative,
// an out-of-range conversion to an integer); overflow when a finite
// computation gives an infinity. Underflow and inexact results pass, as do
// quiet NaN and infinite operands, which is what the x87 does with its
// faults unmasked. Checking values instead of the status flags keeps the
// test exact and at the operation that faults, whatever the compiler moves.
#pragma once

#include "SysUtils.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// Every extended real of the program is the x87 80-bit format: the solver's
// rounding, the plot's order keys and the number formats rely on it.
static_assert(sizeof(long double) == 16 && __LDBL_MANT_DIG__ == 64 && __LDBL_MAX_EXP__ == 16384,
              "long double must be the x87 80-bit extended format");

namespace rtl::fp {

// The 80 bits of an extended real as they lie in memory: the 64-bit
// significand with its explicit integer bit, then sign and 15-bit exponent.
struct ExtendedBits {
    std::uint64_t significand;
    std::uint16_t signExponent;

    bool Negative() const { return (signExponent & 0x8000) != 0; }
    unsigned Exponent() const { return signExponent & 0x7FFFU; }
    bool IntegerBit() const { return (significand >> 63) != 0; }
};

inline ExtendedBits BitsOf(const long double *p)
{
    ExtendedBits b;
    std::memcpy(&b.significand, p, 8);
    std::memcpy(&b.signExponent, reinterpret_cast<const unsigned char *>(p) + 8, 2);
    return b;
}

[[noreturn]] void RaiseZeroDivide();
[[noreturn]] void RaiseInvalidOp();
[[noreturn]] void RaiseOverflow();

inline bool IsFinite(long double v) noexcept { return std::fabs(v) <= __LDBL_MAX__; }

inline long double Checked(long double r, long double a, long double b)
{
    if (std::isnan(r)) {
        if (!std::isnan(a) && !std::isnan(b))
            RaiseInvalidOp();
    } else if (std::isinf(r) && IsFinite(a) && IsFinite(b)) {
        RaiseOverflow();
    }
    return r;
}

inline long double Add(long double a, long double b) { return Checked(a + b, a, b); }
inline long double Sub(long double a, long double b) { return Checked(a - b, a, b); }
inline long double Mul(long double a, long double b) { return Checked(a * b, a, b); }

inline long double Div(long double a, long double b)
{
    if (b == 0) {
        if (a == 0)
            RaiseInvalidOp();
        if (IsFinite(a))
            RaiseZeroDivide();
    }
    return Checked(a / b, a, b);
}

inline long double Sqrt(long double a)
{
    if (a < 0)
        RaiseInvalidOp();
    return std::sqrt(a);
}

inline long double Log10(long double a)
{
    if (a < 0)
        RaiseInvalidOp();
    if (a == 0)
        RaiseZeroDivide();
    return std::log10(a);
}

// Nearest integer, ties to even (the default rounding mode). rint rather
// than nearbyint: it compiles to one frndint, and the inexact flag it may
// raise is never looked at.
inline std::int64_t Round(long double v)
{
    const long double r = std::rint(v);
    if (!(r >= -0x1p63L && r < 0x1p63L))
        RaiseInvalidOp();
    return static_cast<std::int64_t>(r);
}

inline std::int64_t Trunc(long double v)
{
    const long double r = std::trunc(v);
    if (!(r >= -0x1p63L && r < 0x1p63L))
        RaiseInvalidOp();
    return static_cast<std::int64_t>(r);
}

// Nearest integer as a 32-bit pixel coordinate. Values beyond 32 bits are
// pinned to its ends: they only ever lie far outside any bitmap.
inline std::int32_t RoundToPixel(long double v)
{
    const std::int64_t r = Round(v);
    if (r > INT32_MAX)
        return INT32_MAX;
    if (r < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(r);
}

} // namespace rtl::fp
