// What one completed run shows a student who tries energies: how many nodes
// psi has, on which side of the axis it ends, whether W decays or runs away
// at the end of the range, and where W has its maxima.
//
// Shooting: as E crosses an eigenvalue the sign of psi at the end of the
// range flips and a new node appears; only near an eigenvalue does W decay
// to a small fraction of its largest value.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace solver {

// W at the end of the range as a fraction of the largest W from which on a
// run counts as running away. With "automatisch" the hydrogen eigenvalues
// end at 1e-4 to 4e-4 (-13,6057 eV: 3,6e-4; -3,4014: 4,0e-4; -1,5117:
// 1,5e-4), 0,1 eV off the ground state at 0,4 (-13,5), further off at 1 (W
// is largest at the end). 1 % lies a factor of 25 or more from both.
inline constexpr long double kRunawayRatio = 0.01L;

// Of the maxima only so many radii are kept; a run with thousands of them
// (large positive energies) needs no more for the log.
inline constexpr std::size_t kKeptMaxima = 20;

enum class TEnding { Decays, RunsAwayUp, RunsAwayDown };

struct RunAnalysis {
    std::int32_t nodes = 0;  // sign changes of psi_1..psi_n
    int endSign = 0;         // sign of psi_n: -1, 0 or 1
    long double wEnd = 0;    // W_n
    long double wEndRatio = 0; // W_n / max W, 0 when no W is positive
    TEnding ending = TEnding::Decays;
    std::int32_t maximaCount = 0;
    std::vector<long double> maximaPm; // the first kKeptMaxima radii
    // The same for psi, whose plot marks its own maxima.
    std::int32_t psiMaximaCount = 0;
    std::vector<long double> psiMaximaPm;
};

// w and psi hold samples 0..n of the same run (n + 1 values each, n >= 1),
// as the plots hold them; xmax is the plots' XMax. Sample 0 of psi is not
// looked at. A sample of exactly 0 is no side of the axis: +, 0, - is one
// node and +, 0, + none.
RunAnalysis AnalyseRun(std::span<const long double> w, std::span<const long double> psi, long double xmax);

// The same read in exactly parts consecutive parts (at least 1, at most
// n + 1), each but the first on a thread of its own; AnalyseRun picks the
// count by the run's size and the cores. Every count gives the same result.
RunAnalysis AnalyseRunInParts(std::span<const long double> w, std::span<const long double> psi, long double xmax,
                              unsigned parts);

} // namespace solver
