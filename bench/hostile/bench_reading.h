#pragma once
// One reading of a hostile file, timed, with whether the reader took it.

#include <benchmark/benchmark.h>

#include <functional>

#include "engine/image/picture_budget.h"

namespace bench_hostile {

inline void run(benchmark::State& state, const std::function<bool()>& read) {
  bool result = false;
  for (auto _ : state) {
    // Each reading costs what it costs a program that meets it first.
    picture_budget::clear_run_work();
    result = read();
    benchmark::DoNotOptimize(result);
  }
  state.counters["accepted"] = result ? 1 : 0;
}

}  // namespace bench_hostile
