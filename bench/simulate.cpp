// `thudder simulate` throughput: whole flights of the first level of the game's own content
// (every meter zone in turn, no upgrades), each in a worker process forked from one loaded
// game, as the command plays them. Reported as flights per second of wall time, overall and
// per worker, with one worker and with one per core, and per CPU second the workers used (the
// rate one core gives, whatever else the machine runs).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/SimulateFlight.h"
#include "app/SimulateGame.h"
#include "app/SimulatePool.h"
#include "support/bench_main.h"

namespace {

// CPU seconds (user and system) of the finished worker processes so far.
double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void Flights(benchmark::State& state) {
  const int jobs = state.range(0) > 0 ? static_cast<int>(state.range(0))
                                      : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const size_t flights = 8 * static_cast<size_t>(jobs);
  const std::vector<std::string> zones = {"DR", "LR", "DY", "LY", "G"};
  thudder::SimulateGame game;
  std::string error;
  if (!game.Load(std::filesystem::path(THUDDER_SOURCE_DIR) / "content", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  size_t played = 0, failed = 0;
  const double cpuBefore = ChildrenCpuSeconds();
  for (auto _ : state) {
    thudder::SimulatePool pool(jobs);
    pool.Run(
        flights,
        [&](size_t i) {
          const thudder::FlightSpec flight{1, zones[i % zones.size()], 1 + i / zones.size(), 0, 0};
          return thudder::EncodeResult(thudder::PlayFlight(game, flight));
        },
        [&](size_t, const std::string& text) {
          thudder::FlightResult r;
          ++(thudder::DecodeResult(text, r) && r.ok ? played : failed);
        },
        [&](size_t, const std::string&) { ++failed; });
  }
  const double cpu = ChildrenCpuSeconds() - cpuBefore;
  state.SetItemsProcessed(static_cast<int64_t>(played));
  state.counters["flights_per_cpu_s"] = cpu > 0 ? static_cast<double>(played) / cpu : 0;
  state.counters["jobs"] = jobs;
  state.counters["flights_per_s"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
  state.counters["flights_per_s_per_job"] =
      benchmark::Counter(static_cast<double>(played) / jobs, benchmark::Counter::kIsRate);
  state.counters["failed"] = static_cast<double>(failed);
}
// 1: one worker; 0: one per core. Wall time, since the work is in the workers.
BENCHMARK(Flights)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

THUDDER_BENCHMARK_MAIN()
