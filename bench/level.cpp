// One whole level of the game's own content, from the kick to LevelEnded_Event, played by the
// headless pilot with the null audio back end. Reports the CPU time of the flight, simulated
// seconds per CPU second, frame time p50/p99/most over the flight (CPU time of the thread), the
// number of frames of a flight over 0.5 ms, heap allocations per frame while the body flies (from
// the first frame after the kick until the body first touches the ground) and the distance the
// flag shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Pilot.h"
#include "engine/Engine.h"
#include "engine/core/MediaDirectory.h"
#include "engine/data/AssetDatabase.h"
#include "engine/ui/Canvas.h"
#include "engine/video/VideoPlayer.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "support/alloc_counter.h"
#include "support/bench_main.h"

namespace {

using Orvane::Thudder::Scripts::Events::EventManager;
// The thread's own CPU time: what the game costs, whatever else the machine is doing.
struct Clock {
  static double now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
  }
};

// Both the runtime and the pilot are advanced by this same step, so they agree on the time passed;
// 60 steps make one simulated second.
constexpr double kStep = 1.0 / 60;

void Level(benchmark::State& state) {
  engine::VideoPlayer::SetDecodePictures(false);  // as the headless game: nothing is shown
  const int levelIndex = static_cast<int>(state.range(0));
  const std::filesystem::path content = std::filesystem::path(THUDDER_SOURCE_DIR) / "content";
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "thudder-bench-level";
  std::vector<double> frameMicros;
  bool neverEnded = false;
  double distance = 0;  // of the last flight, as the flag shows it: the same content flies the same
  double flightCpu = 0, flightSim = 0, flightFrames = 0, flightAllocs = 0, airFrames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    std::ofstream(data / "data.pv") << "{\"CurrentLevel\":\"{\\\"defaultValue\\\":0,\\\"val\\\":" << levelIndex
                                    << "}\"}";
    {
      engine::Runtime rt;
      engine::Random::InitState(5);
      engine::Canvas::SetScreenSize({1080, 1920});
      engine::PersistentData::SetOverride(data.string());
      engine::MediaDirectory::Set(content);
      engine::AssetDatabase db(content);
      {
        engine::LogCapture quiet;
        db.Load(rt);
        db.BuildTemplates();  // as the game does at load
      }
      auto* ground = rt.FindAsset<Orvane::Systems::Core::ReactiveVariables::BoolVariable>("PlayerHitGround");
      bool kicked = false, ended = false;
      auto onKick = EventManager::EventDelegate<Thudder_Event>::Function([&](const Thudder_Event&) { kicked = true; });
      auto onEnd =
          EventManager::EventDelegate<LevelEnded_Event>::Function([&](const LevelEnded_Event&) { ended = true; });
      EventManager::AddListener<Thudder_Event>(onKick);
      EventManager::AddListener<LevelEnded_Event>(onEnd);
      thudder::Pilot pilot({3, "G", 1});
      engine::LogCapture quiet;
      for (int f = 0; f < 60 * 120 && !kicked; ++f) {
        rt.Frame(kStep);
        pilot.Step(rt, kStep);
      }
      state.ResumeTiming();
      const double simStart = engine::Time::unscaledTime();
      const auto cpuStart = Clock::now();
      while (!ended && flightFrames < 1e7) {
        const uint64_t allocs = bench::AllocationCount();
        const auto t0 = Clock::now();
        rt.Frame(kStep);
        pilot.Step(rt, kStep);
        frameMicros.push_back((Clock::now() - t0) * 1e6);
        if (ground && !ground->Value()) {
          flightAllocs += static_cast<double>(bench::AllocationCount() - allocs);
          ++airFrames;
        }
        ++flightFrames;
      }
      flightCpu += Clock::now() - cpuStart;
      if (!pilot.reports().empty()) distance = pilot.reports().back().distance;
      flightSim += engine::Time::unscaledTime() - simStart;
      neverEnded = !ended;
      state.PauseTiming();
      EventManager::RemoveListener<Thudder_Event>(onKick);
      EventManager::RemoveListener<LevelEnded_Event>(onEnd);
      rt.Quit();
    }
    EventManager::ClearAll();
    state.ResumeTiming();
    if (neverEnded) {
      state.SkipWithError("the level never ended");
      break;
    }
  }
  std::sort(frameMicros.begin(), frameMicros.end());
  auto pct = [&](double p) {
    return frameMicros.empty() ? 0 : frameMicros[static_cast<size_t>(p * (frameMicros.size() - 1))];
  };
  const double n = static_cast<double>(state.iterations());
  state.counters["flight_cpu_ms"] = flightCpu / n * 1e3;
  state.counters["sim_per_cpu"] = flightCpu > 0 ? flightSim / flightCpu : 0;
  state.counters["frame_p50_us"] = pct(0.5);
  state.counters["frame_p99_us"] = pct(0.99);
  state.counters["frame_max_us"] = frameMicros.empty() ? 0 : frameMicros.back();
  state.counters["frames_over_500us"] =
      static_cast<double>(frameMicros.end() - std::upper_bound(frameMicros.begin(), frameMicros.end(), 500.0)) / n;
  state.counters["allocs_per_air_frame"] = airFrames > 0 ? flightAllocs / airFrames : 0;
  state.counters["flight_frames"] = flightFrames / n;
  state.counters["distance"] = distance;
  std::filesystem::remove_all(data);
}

}  // namespace

// Every level of the campaign (the first, second and third).
BENCHMARK(Level)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);
THUDDER_BENCHMARK_MAIN()
