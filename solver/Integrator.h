// Radial Schroedinger equation of a hydrogen-like ion, s states:
//
//   psi''(r) = C (E_pot - E) psi(r) - (2/r) psi'(r),   E_pot = -Z k / r
//
// integrated outward from r = 0 in n equal steps dr with the semi-implicit
// Euler scheme
//
//   r += dr;  psi' += psi'' dr;  psi += psi' dr   (the new psi' is used)
//
// and W_i = (psi_i r_i)^2 normalised so that sum W_i dr / 1e-11 m = 1.
#pragma once

#include "Constants.h"

#include <rtl/SysUtils.h>

#include <cstdint>
#include <span>

namespace solver {

struct RunInput {
    long double energyEv;
    long double xmax; // m
    std::int32_t z;
    std::int32_t steps;
    long double psi0;
    long double dpsi0;
};

// The extremes of psi(0), psi_1 ... psi_n.
struct RunResult {
    long double psiMin, psiMax;
};

// One step of the scheme above, operation by operation as the integrator
// has always done it; the convergence study takes the same steps, so its
// energies are the plots' to the bit.
inline void Step(long double &r, long double &psi, long double &dpsi, long double dr, long double z, long double eJ)
{
    r = r + dr;
    long double t = z * -kCoulomb;
    t = t / r;
    t = t - eJ;
    t = t * kRadialFactor;
    t = t * psi;
    long double u = 2 / r;
    u = u * dpsi;
    const long double ddpsi = t - u;
    dpsi = ddpsi * dr + dpsi;
    psi = dpsi * dr + psi;
}

// Refuses a step count below 1 with this exception before touching the
// samples: the arrays could not hold the run, and 0 would only end in a
// division by zero after the plots had been resized.
class EStepCount : public rtl::Exception {
public:
    EStepCount() : rtl::Exception("step count below 1") {}
};

// Refuses sample arrays that do not hold steps + 1 values, before touching
// them.
class ESampleCount : public rtl::Exception {
public:
    ESampleCount() : rtl::Exception("sample arrays must hold steps + 1 values") {}
};

// Writes w[0..steps] (normalised, w[0] = 0) and psi[0..steps], psi[0] being
// psi(0). Raises the arithmetic faults where they arise: a zero
// step divides by zero on the first step, values beyond the extended range
// overflow, an all-zero curve is an invalid 0/0 in the normalisation. On a
// fault the samples written so far stay written and no result is given.
RunResult Integrate(const RunInput &in, std::span<long double> w, std::span<long double> psi);

} // namespace solver
