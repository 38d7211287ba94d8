// Physical constants from the CODATA 1986 base values, held as the extended
// reals nearest to the 20-digit decimals below. C and a0 deliberately keep
// the values the program has always used (3 ulp above and 2 ulp below the
// exact expressions); Ry is exactly k / (2 a0) / e in extended.
#pragma once

namespace solver {

inline constexpr long double kElementaryCharge = 1.60217733e-19L;      // C, also J/eV
inline constexpr long double kCoulomb = 2.3070795556784548969e-28L;    // e^2/(4 pi eps0), J m
inline constexpr long double kRadialFactor = 1.6381974810373327905e38L; // 8 pi^2 m_e / h^2
inline constexpr long double kBohrRadius = 5.2917725746983816519e-11L; // m
inline constexpr long double kRydberg = 13.605697829665293446L;        // eV
inline constexpr long double kPi = 3.1415926535897932385L;

inline constexpr long double kMetresToPicometres = 1e12L;
inline constexpr long double kPicometresToMetres = 1e-12L;

// W is the probability of a shell this thick.
inline constexpr long double kShellThickness = 1e-11L;

} // namespace solver
