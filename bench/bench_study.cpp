// The convergence study of the hydrogen 1s bracket a student gets with
// "automatisch" at -13,6057 and -13 eV: eight bisections of up to 10^6
// steps a run, one after the other and threaded (each bisection running
// the midpoints it foresees at once, all rows on one pool). Target: the whole
// study within a second, threaded within 1.3 times its lower bound: its
// steps spread evenly over every core (BM_Bound, measured under the same
// load of all cores, as the threaded study runs).
#include <solver/ConvergenceStudy.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

const solver::StudyInput k1s{1, -13.6057L, -13.0L, 3.9e-10L, 0.56419L, -1.06616e10L};

void BM_Study(benchmark::State &state)
{
    const bool parallel = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(solver::RunStudy(k1s, {}, {parallel}));
}

// One bisection of 10^6 steps a run, the study's longest, so many energies
// at once.
void BM_BisectMillion(benchmark::State &state)
{
    const int atOnce = static_cast<int>(state.range(0));
    const solver::RunInput base{k1s.lower, k1s.xmax, 1, 1000000, k1s.psi0, k1s.dpsi0};
    for (auto _ : state)
        benchmark::DoNotOptimize(solver::Bisect(base, k1s.lower, k1s.upper, {}, atOnce));
}

// The sequential study on every core at once, per core: what the threaded
// one could take at best.
void BM_Bound(benchmark::State &state)
{
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            std::vector<std::jthread> threads;
            for (unsigned c = 0; c < cores; ++c)
                threads.emplace_back([] { benchmark::DoNotOptimize(solver::RunStudy(k1s, {}, {false})); });
        }
        const std::chrono::duration<double> all = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(all.count() / cores);
    }
    state.counters["cores"] = cores;
}

} // namespace

BENCHMARK(BM_Bound)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Study)->ArgName("parallel")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BisectMillion)->ArgName("atOnce")->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
