// The integrator against a bare loop of the same recurrence: same long double
// operations, no sample writes, no fault test. Memory: the run allocates
// nothing but what the caller passes.
#include "BareLoop.h"
#include "HydrogenGroundState.h"

#include <solver/Integrator.h>
#include <solver/RunAnalysis.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

static std::atomic<long> gAllocations{0};

void *operator new(std::size_t n)
{
    ++gAllocations;
    if (void *p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

solver::RunInput Ground(int n) { return HydrogenGroundState(n); }

void BM_Integrate(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<long double> w(n + 1), psi(n + 1);
    const solver::RunInput in = Ground(n);
    long allocations = 0;
    for (auto _ : state) {
        const long before = gAllocations;
        benchmark::DoNotOptimize(solver::Integrate(in, w, psi));
        allocations += gAllocations - before;
        benchmark::ClobberMemory();
    }
    state.counters["allocations_per_run"] = static_cast<double>(allocations) / state.iterations();
}

void BM_BareLoop(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(BareLoop(Ground(n)));
}

// What the trial log adds to a run: the analysis alone on samples already
// made, and right after the integrator, where the samples are still warm.
void BM_AnalyseRun(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<long double> w(n + 1), psi(n + 1);
    const solver::RunInput in = Ground(n);
    solver::Integrate(in, w, psi);
    for (auto _ : state)
        benchmark::DoNotOptimize(solver::AnalyseRun(w, psi, in.xmax));
}

void BM_IntegrateAndAnalyse(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<long double> w(n + 1), psi(n + 1);
    const solver::RunInput in = Ground(n);
    for (auto _ : state) {
        benchmark::DoNotOptimize(solver::Integrate(in, w, psi));
        benchmark::DoNotOptimize(solver::AnalyseRun(w, psi, in.xmax));
    }
}

} // namespace

BENCHMARK(BM_AnalyseRun)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegrateAndAnalyse)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Integrate)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLoop)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
