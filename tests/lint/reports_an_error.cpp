// A benchmark program with one benchmark that runs and one that reports an
// error, as one does that finds no display: the benchmark stage must fail
// it although the program ends with 0.

#include <benchmark/benchmark.h>

namespace {

void Runs(benchmark::State& state) {
  int sum = 0;
  for (auto _ : state) benchmark::DoNotOptimize(sum += 1);
}
BENCHMARK(Runs);

void ReportsAnError(benchmark::State& state) { state.SkipWithError("planted error"); }
BENCHMARK(ReportsAnError);

}  // namespace

BENCHMARK_MAIN();
