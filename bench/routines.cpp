// Frames with many running tweens, pending delayed calls and stepping routines: time per
// frame, and heap allocations per frame in the steady state (allocs_per_op, expected 0).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/routines/Scheduler.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"
#include "support/bench_main.h"
#include "support/bench_util.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Float tweens through a getter and a setter, swinging back and forth for ever.
void BM_FrameWithFloatTweens(benchmark::State& state) {
  engine::Runtime rt;
  std::vector<float> values(static_cast<size_t>(state.range(0)));
  for (float& v : values)
    engine::Tween::Float([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
  rt.Frame(kFrame);
  bench::MeasureWithAllocations(state, [&] { rt.Frame(kFrame); });
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_FrameWithFloatTweens)->Arg(10000);

// Local-position tweens, one per object, eased out-back.
void BM_FrameWithTransformTweens(benchmark::State& state) {
  engine::Runtime rt;
  for (int i = 0; i < state.range(0); ++i) {
    engine::Transform* t = engine::GameObject::Create("t")->transform();
    engine::Tween::MoveLocal(t, {1, 2, 3}, 0.5f).SetEase(engine::Ease::OutBack).SetLoops(-1, engine::LoopType::Yoyo);
  }
  rt.Frame(kFrame);
  bench::MeasureWithAllocations(state, [&] { rt.Frame(kFrame); });
}
BENCHMARK(BM_FrameWithTransformTweens)->Arg(10000);

// Delayed calls waiting far in the future: a frame only looks at the earliest.
void BM_FrameWithPendingDelayedCalls(benchmark::State& state) {
  engine::Runtime rt;
  int fired = 0;
  engine::GameObject* owner = engine::GameObject::Create("owner");
  for (int i = 0; i < state.range(0); ++i)
    engine::Scheduler::Get().Delay(
        1e6f + static_cast<float>(i), [&fired] { ++fired; }, i % 2 ? owner : nullptr);
  rt.Frame(kFrame);
  bench::MeasureWithAllocations(state, [&] { rt.Frame(kFrame); });
  benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_FrameWithPendingDelayedCalls)->Arg(10000);

// Delayed calls that fall due all the time and schedule themselves again: with delays
// spread over one second, about a sixtieth of them run in every frame.
struct Repeater {
  int* fired;
  float period;
  void Schedule() {
    engine::Scheduler::Get().Delay(period, [this] {
      ++*fired;
      Schedule();
    });
  }
};

void BM_FrameWithDelayedCallChurn(benchmark::State& state) {
  engine::Runtime rt;
  int fired = 0;
  std::vector<Repeater> repeaters;
  repeaters.reserve(static_cast<size_t>(state.range(0)));
  for (int i = 0; i < state.range(0); ++i) {
    repeaters.push_back({&fired, 0.5f + static_cast<float>(i % 1000) / 1000.0f});
    repeaters.back().Schedule();
  }
  for (int i = 0; i < 120; ++i) rt.Frame(kFrame);  // every repeater has fired at least once
  int before = fired;
  bench::MeasureWithAllocations(state, [&] { rt.Frame(kFrame); });
  // MeasureWithAllocations runs three warm-up frames before the measured ones.
  state.counters["calls_per_frame"] = static_cast<double>(fired - before) / static_cast<double>(state.iterations() + 3);
}
BENCHMARK(BM_FrameWithDelayedCallChurn)->Arg(10000);

// Routines stepping every frame, and routines waiting on game time.
engine::Routine EveryFrame(int* steps) {
  for (;;) {
    ++*steps;
    co_await engine::WaitNextFrame();
  }
}

engine::Routine Waiting(int* steps, float seconds) {
  for (;;) {
    ++*steps;
    co_await engine::WaitSeconds(seconds);
  }
}

void BM_FrameWithRoutines(benchmark::State& state) {
  engine::Runtime rt;
  int steps = 0;
  engine::GameObject* owner = engine::GameObject::Create("owner");
  for (int i = 0; i < state.range(0); ++i) {
    if (i % 2)
      engine::Scheduler::Get().RunPerFrame(EveryFrame(&steps), owner);
    else
      engine::Scheduler::Get().RunPerFrame(Waiting(&steps, 0.1f + static_cast<float>(i % 10) * 0.01f));
  }
  rt.Frame(kFrame);
  bench::MeasureWithAllocations(state, [&] { rt.Frame(kFrame); });
  benchmark::DoNotOptimize(steps);
}
BENCHMARK(BM_FrameWithRoutines)->Arg(10000);

}  // namespace

THUDDER_BENCHMARK_MAIN()
