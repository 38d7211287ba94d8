// The hydrogen ground state as "automatisch" sets it up: -13.6057 eV, the
// range 3 * 1.3e-10 m and the start values of the fields "5,64190E-01" and
// "-1,06616E+10".
#pragma once

#include <solver/Integrator.h>

#include <cstdint>

inline solver::RunInput HydrogenGroundState(std::int32_t steps = 100000)
{
    return {-13.6057L, (3 * 1.3L) * 1e-10L, 1, steps, 0.564190L, -1.06616e10L};
}
