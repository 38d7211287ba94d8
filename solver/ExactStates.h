// The exact s states of a hydrogen-like ion, to set beside what the
// integrator finds:
//
//   E_n = -Ry Z^2 / n^2
//   R_n(r) = sqrt((2Z / (n a0))^3 / (2 n^2)) exp(-rho / 2) L_(n-1)^(1)(rho),
//   rho = 2 Z r / (n a0),
//
// L the associated Laguerre polynomials, R normalised so that the integral
// of R^2 r^2 dr is 1.
#pragma once

#include <cstdint>

namespace solver {

inline constexpr std::int32_t kExactStates = 10;

// eV, evaluated as written: (-Ry * Z^2) / n^2.
long double ExactLevel(std::int32_t z, std::int32_t n);

// The state 1..kExactStates whose level lies nearest energyEv (the lower
// one of two equally near); 0 for energyEv >= 0, where no level is near.
std::int32_t NearestState(long double energyEv, std::int32_t z);

// L_k^(1)(x) by the three-term recurrence.
long double Laguerre1(std::int32_t k, long double x);

// R_n(r), r in m, in m^(-3/2).
long double RadialFunction(std::int32_t n, std::int32_t z, long double r);

// The exact curves of state n on a run's samples i = 0..steps at r = i dr,
// dr = xmax / steps: psi scaled to the run's psi(0), and W normalised
// over the range as the integrator normalises its own, sum W_i dr / 1e-11 m
// = 1. At an eigenvalue the numerical curves lie on these.
class ExactCurve {
public:
    ExactCurve() = default;
    ExactCurve(std::int32_t n, std::int32_t z, long double xmax, std::int32_t steps, long double psi0);

    std::int32_t State() const { return FN; }
    std::int32_t Z() const { return FZ; }
    long double XMax() const { return FXMax; }
    std::int32_t Steps() const { return FSteps; }
    long double Psi0() const { return FPsi0; }
    bool Valid() const { return FN > 0; }
    // psi scaled to another psi(0); W and its normalisation, which psi(0)
    // does not shape, stay.
    void ScaleTo(long double psi0);

    long double Psi(std::int32_t i) const;
    long double W(std::int32_t i) const;

private:
    long double Radius(std::int32_t i) const { return static_cast<long double>(i) * FDr; }

    std::int32_t FN = 0, FZ = 1, FSteps = 0;
    long double FXMax = 0, FPsi0 = 0, FDr = 0;
    long double FPsiScale = 0; // psi0 / R(0)
    long double FNorm = 0;     // sum (R r)^2 dr / 1e-11 m
};

} // namespace solver
