// Run-time services the program expects of its platform: the exception
// hierarchy with the platform's German texts, the regional decimal separator
// and the conversions between numbers and text. No GUI in here.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace rtl {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const std::string &Message() const noexcept { return FMessage; }
    const char *what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

class EMathError : public Exception {
public:
    using Exception::Exception;
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Gleitkommadivision durch Null") {}
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Ungültige Gleitkommaoperation") {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Gleitkommaüberlauf") {}
};

// The regional decimal separator, one setting for the whole process.
char DecimalSeparator() noexcept;
void SetDecimalSeparator(char separator) noexcept;
// Between CSV fields: ";" under a decimal comma, "," under a decimal point,
// so that spreadsheet programs open the file as it is.
char CsvSeparator() noexcept;

// Removes characters with codes 0 to 32 at both ends.
std::string Trim(std::string_view text);

// General format: precision significant digits (2..18), at least
// expDigits exponent digits (0..4) when scientific notation is chosen.
std::string FloatToStrGeneral(long double value, int precision, int expDigits);

// Scientific format with exactly precision significant digits and a signed
// exponent of at least expDigits digits ("5,64190E-01").
std::string FloatToStrExponent(long double value, int precision, int expDigits);

// Scientific format with exactly digits significant digits (1..30), the
// regional separator and an exponent of at least two digits, always signed
// ("-1,23456789012345678901E-05"). Correctly rounded; 21 digits read back
// through TryTextToFloat to the same extended real, negative zero and
// denormals included. Non-finite values give "NAN", "INF" or "-INF".
std::string FloatToStrDigits(long double value, int digits);

// Text to extended: [sign] digits/separator [E [sign] digits], nothing else.
// Fails on empty text and on values beyond the extended range.
bool TryTextToFloat(std::string_view text, long double &value);

// 32-bit integer text: leading blanks, optional sign, decimal digits or a
// hexadecimal number after "$", "x", "X", "0x" or "0X". Reports failure.
bool TryStrToInt(std::string_view text, std::int32_t &value);

// The number-entry rule: trim, then make every "." and "," the regional
// separator, so that both marks are read under any locale.
std::string NormalizeNumberEntry(std::string_view text);

} // namespace rtl
