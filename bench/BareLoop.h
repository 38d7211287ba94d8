// The integrator's recurrence alone: the same long double operations in the
// same order, without fault test or normalisation. The benchmarks measure
// the real code against it; a test holds it to the integrator's samples.
#pragma once

#include <solver/Constants.h>
#include <solver/Integrator.h>

// sample(i, w, psi) sees each step's unnormalised w and psi.
template <class Sink>
long double BareLoop(const solver::RunInput &in, Sink &&sample)
{
    const long double eJ = in.energyEv * solver::kElementaryCharge;
    const long double dr = in.xmax / in.steps;
    const long double z = in.z;
    long double r = 0, psi = in.psi0, dpsi = in.dpsi0, s = 0, lo = psi, hi = psi;
    for (int i = 1; i <= in.steps; ++i) {
        r = r + dr;
        long double t = z * -solver::kCoulomb;
        t = t / r;
        t = t - eJ;
        t = t * solver::kRadialFactor;
        t = t * psi;
        long double u = 2 / r;
        u = u * dpsi;
        const long double dd = t - u;
        dpsi = dd * dr + dpsi;
        psi = dpsi * dr + psi;
        if (psi < lo)
            lo = psi;
        else if (psi > hi)
            hi = psi;
        long double w = psi * r;
        w = w * w;
        s = s + w;
        sample(i, w, psi);
    }
    return s + lo + hi;
}

inline long double BareLoop(const solver::RunInput &in)
{
    return BareLoop(in, [](int, long double, long double) {});
}
