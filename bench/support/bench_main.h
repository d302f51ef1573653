#pragma once
// The main of a benchmark executable: registers the stored types (as the game does), then
// runs the benchmarks. Use THUDDER_BENCHMARK_MAIN() in place of BENCHMARK_MAIN().
#include <benchmark/benchmark.h>

#include "engine/EngineTypes.h"
#include "game/GameTypes.h"

#define THUDDER_BENCHMARK_MAIN()                                      \
  int main(int argc, char** argv) {                                   \
    RegisterGameTypes();                                              \
    RegisterEngineTypes();                                            \
    benchmark::Initialize(&argc, argv);                               \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    benchmark::RunSpecifiedBenchmarks();                              \
    benchmark::Shutdown();                                            \
    return 0;                                                         \
  }
