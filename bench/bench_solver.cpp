// The integrator against a bare loop of the same recurrence: same long double
// operations, no sample writes, no fault test. Memory: the run allocates
// nothing but what the caller passes.
#include "BareLoop.h"
#include "HydrogenGroundState.h"

#include <solver/Integrator.h>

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

} // namespace

BENCHMARK(BM_Integrate)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLoop)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
