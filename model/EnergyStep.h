// Turning the energy: one unit of the last decimal place of the text the
// turning starts from, kept while it goes on, so that the field counts
// -15,0, -14,9, ... rather than drifting through binary fractions.
#pragma once

#include <optional>
#include <string>

namespace model {

// The place a text's last digit stands for: 10^(exponent - decimals).
struct EnergyStep {
    int decimals = 0; // digits after the separator
    int exponent = 0; // of an "E" part, else 0
    bool operator==(const EnergyStep &) const = default;
};

// None for a text that is no plain decimal number (after the number-entry
// rule: blanks trimmed, "." or "," as separator).
std::optional<EnergyStep> StepOf(const std::string &text);

// text moved by units steps, written with step's decimals (and exponent)
// and the regional separator; none when text is no number of that step
// or the result does not fit.
std::optional<std::string> Turned(const std::string &text, const EnergyStep &step, long long units);

} // namespace model
