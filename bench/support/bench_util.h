#pragma once
#include <benchmark/benchmark.h>

#include "support/alloc_counter.h"

namespace bench {

// Runs `op` once per benchmark iteration and reports heap allocations per operation.
template <class F>
void MeasureWithAllocations(benchmark::State& state, F&& op) {
  for (int i = 0; i < 3; ++i) op();  // warm up: first calls may reserve storage
  uint64_t before = AllocationCount();
  int64_t n = 0;
  for (auto _ : state) {
    op();
    ++n;
  }
  uint64_t after = AllocationCount();
  state.counters["allocs_per_op"] =
      benchmark::Counter(n ? static_cast<double>(after - before) / static_cast<double>(n) : 0.0);
}

}  // namespace bench
