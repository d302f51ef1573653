// Callback-list firing and a frame of many behaviours, with allocations per operation.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "support/bench_main.h"
#include "support/bench_util.h"

namespace {

// Adds up what it receives, so the calls leave a result that can be observed.
struct Counter : engine::Object {
  int hits = 0;
  void Hit(int v) { hits += v; }
};

void BM_FireCallbackList(benchmark::State& state) {
  engine::Runtime rt;
  Counter target;
  engine::CallbackList<int> list;
  // The same target is added each time, so one Fire(1) raises hits by the length of the list.
  for (int i = 0; i < state.range(0); ++i) list.Add<&Counter::Hit>(&target);
  bench::MeasureWithAllocations(state, [&] { list.Fire(1); });
  benchmark::DoNotOptimize(target.hits);
}
BENCHMARK(BM_FireCallbackList)->Arg(1)->Arg(10)->Arg(100);

struct Spinner : engine::Behaviour {
  float angle = 0;
  void Update() override { angle += engine::Time::deltaTime(); }
};

void BM_FrameWithBehaviours(benchmark::State& state) {
  engine::Runtime rt;
  for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("b")->AddComponent<Spinner>();
  // One frame runs unmeasured, so work done only on the first frame of 10000 new behaviours stays
  // out of the figures.
  rt.Frame(1.0 / 60.0);
  bench::MeasureWithAllocations(state, [&] { rt.Frame(1.0 / 60.0); });
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(10000);

}  // namespace

THUDDER_BENCHMARK_MAIN()
