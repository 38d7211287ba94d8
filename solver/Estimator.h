// Bohr-model guesses for "automatisch": the integration range and the start
// values of a decaying psi(0) exp(-Z r / a0).
#pragma once

#include <cstdint>

namespace solver {

struct RangeEstimate {
    long double b;    // (sqrt(Ry Z / |E|))^(3/2); n for hydrogen at -Ry/n^2 is b^(2/3)
    long double xmax; // m: round(3 b) * 1.3e-10
};

struct StartValues {
    long double psi0;
    long double dpsi0;
};

// Raises the arithmetic faults: E = 0 divides by zero; a tiny |E| overflows
// or leaves 3 b beyond the 64-bit range (invalid operation).
RangeEstimate EstimateRange(long double energyEv, std::int32_t z);

StartValues EstimateStartValues(std::int32_t z, long double b);

} // namespace solver
