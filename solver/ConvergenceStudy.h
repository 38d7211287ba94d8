// How the integrator's eigenvalue depends on the step count and the range:
// for N = 10^3 ... 10^6 steps, at a bracket's range and at twice that, the
// energy E(N) inside the bracket at which psi at the end of the range
// changes sign, found by bisection on that sign until the interval is
// narrower than 1e-12 |E| (at most 100 halvings); E(N) is the middle of the
// last interval. The semi-implicit Euler scheme is of first order, so
// E(N) - E_exact falls tenfold per decade of N until the error of the
// finite range dominates.
#pragma once

#include "Integrator.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

namespace solver {

inline constexpr std::int32_t kStudySteps[] = {1000, 10000, 100000, 1000000};
inline constexpr long double kStudyTolerance = 1e-12L;
inline constexpr std::int32_t kStudyMostHalvings = 100;

// The bracket and its lower-energy run's range and start values.
struct StudyInput {
    std::int32_t z = 1;
    long double lower = 0, upper = 0; // eV
    long double xmax = 0;             // m
    long double psi0 = 0, dpsi0 = 0;
};

struct StudyRow {
    std::int32_t steps = 0;
    long double xmax = 0; // m: the bracket's range or twice it
    // False when psi ends on the same side at both ends of the bracket
    // with this step count and range, or a run overflowed.
    bool found = false;
    long double energy = 0; // eV, E(N)
    std::int32_t halvings = 0;
};

// Raised inside a run when the study is cancelled.
struct StudyCancelled {};

// psi at the end of the range: the integrator's recurrence, operation for
// operation, without the samples. No value when (psi r)^2 leaves the
// extended range, where the integrator reports an overflow.
std::optional<long double> EndPsi(const RunInput &in, std::stop_token stop = {});

// Bisection on the sign of EndPsi(base with energy E) between lower and
// upper. atOnce > 1: so many energies are integrated at once, each on its
// own thread: the next midpoints the bisection takes if the root lies where
// the secant through the interval's ends puts it. The descent uses only the
// midpoints bisection itself takes, so a wrong guess costs time, never a
// different energy or result.
StudyRow Bisect(const RunInput &base, long double lower, long double upper, std::stop_token stop = {},
                int atOnce = 1, std::atomic<std::int64_t> *stepsDone = nullptr);

struct StudyOptions {
    // The runs of one study at the same time, on at most as many threads
    // as the machine has cores; false: one after the other on the calling
    // thread.
    bool parallel = true;
};

// How a threaded study shares the cores: so many workers take the runs'
// integrations, those of the longest runs first; every bisection keeps up
// to batch energies in flight (the longest two rows together 2 batch, one
// worker being left for the shorter rows). Never more workers than cores.
struct StudyPlan {
    int workers = 1;
    int batch = 1;
};
StudyPlan PlanStudy(unsigned cores);

// Rows for the range, then twice the range, each for kStudySteps in
// order. No rows when stop was requested: a cancelled study leaves none.
// progress, when given, counts the integration steps done out of
// StudyStepsEstimate(in).
std::optional<std::vector<StudyRow>> RunStudy(const StudyInput &in, std::stop_token stop = {},
                                              StudyOptions options = {},
                                              std::atomic<std::int64_t> *progress = nullptr);

// About the integration steps a study takes (for a progress bar).
std::int64_t StudyStepsEstimate(const StudyInput &in);

} // namespace solver
