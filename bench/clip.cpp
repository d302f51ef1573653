// Does writing a clip stall the game's frame? A whole flight of the game's own content (level
// 1, zone G), frame by frame at the window's 60 frames a second, each frame's work timed: alone (0), while a clip
// is encoded in this process on the recorder's worker thread, fed 540x960 pictures with sound
// as fast as it takes them (1), and while `thudder simulate --replay --clip` writes a clip in
// a process of its own, as "Save clip" does (2). Reports the frame time's p50 and p99 and how
// many clip pictures were encoded meanwhile.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/ClipJob.h"
#include "app/SimulateFlight.h"
#include "app/SimulateGame.h"
#include "engine/video/ClipRecorder.h"
#include "support/bench_main.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(THUDDER_SOURCE_DIR) / "content";

// The thudder executable beside this benchmark's build directory.
std::filesystem::path ThudderExecutable() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "app" / "thudder";
}

void BM_FlightFrameWhileAClipIsWritten(benchmark::State& state) {
  const int64_t mode = state.range(0);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("thudder-bench-clip-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::vector<double> micros;
  int64_t pictures = 0;
  for (auto _ : state) {
    state.PauseTiming();
    thudder::SimulateGame game;
    std::string error;
    if (!game.Load(kContent, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    engine::ClipRecorder recorder;
    std::atomic<bool> feeding = false;
    std::thread feeder;
    thudder::ClipJob job;
    if (mode == 1) {
      if (!recorder.Start(dir / "in-process.webm", engine::ClipFormat{})) {
        state.SkipWithError(recorder.error().c_str());
        break;
      }
      feeding = true;
      feeder = std::thread([&] {
        std::vector<uint8_t> picture(size_t{540} * 960 * 4);
        std::vector<float> sound(size_t{1600} * 2, 0.1f);
        for (uint8_t n = 0; feeding; ++n) {
          std::fill(picture.begin(), picture.end(), n);  // every picture differs from the last
          recorder.Submit(picture.data(), sound.data(), 1600, true);
        }
      });
    } else if (mode == 2 && !job.Start(ThudderExecutable(),
                                       {"simulate", "--replay", "1:G:3:0:0", "--clip", (dir / "process.webm").string(),
                                        "--content", kContent.string()},
                                       error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    // Paced to 60 frames a second as in the window, so the clip is written across the
    // flight; only each frame's own work is timed.
    const auto period = std::chrono::microseconds(16667);
    auto start = std::chrono::steady_clock::now();
    state.ResumeTiming();
    const thudder::FlightResult r = thudder::PlayFlight(game, {1, "G", 3, 0, 0}, nullptr, [&] {
      micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
      if (mode == 2) job.Poll();
      std::this_thread::sleep_until(start + period);
      start = std::chrono::steady_clock::now();
      return true;
    });
    state.PauseTiming();
    if (mode == 1) {
      feeding = false;
      feeder.join();
      recorder.Finish();
      pictures += recorder.encoded();
    }
    if (mode == 2) {
      while (!job.Poll()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (!job.ok()) state.SkipWithError(job.reason().c_str());
    }
    if (!r.ok) state.SkipWithError(r.failure.c_str());
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros.empty() ? 0.0 : micros[static_cast<size_t>(q * (micros.size() - 1))]; };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["frames"] = static_cast<double>(micros.size());
  state.counters["clip_pictures"] = static_cast<double>(pictures);
}
BENCHMARK(BM_FlightFrameWhileAClipIsWritten)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

THUDDER_BENCHMARK_MAIN()
