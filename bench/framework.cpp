// The framework's hot paths: event assets, the game event bus, variable writes and an idle
// dispatcher frame, with allocations per operation (all should be zero in the steady state).
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "game/Systems/Core/Dispatcher.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/Events/BodyPartEvent.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "support/bench_main.h"
#include "support/bench_util.h"

namespace {

using Orvane::Thudder::Scripts::Events::EventManager;

struct Listener : engine::Object {
  int hits = 0;
  void Hit() { ++hits; }
  void Part(BodyPart p) { hits += static_cast<int>(p); }
  void Thud(const Thudder_Event& e) { hits += static_cast<int>(e.direction.y); }
};

void BM_SimpleEventInvoke(benchmark::State& state) {
  engine::Runtime rt;
  Listener target;
  Orvane::Systems::Core::Events::SimpleEvent event;
  for (int i = 0; i < state.range(0); ++i) event.Subscribe<&Listener::Hit>(&target);
  bench::MeasureWithAllocations(state, [&] { event.Invoke(); });
  benchmark::DoNotOptimize(target.hits);
}
BENCHMARK(BM_SimpleEventInvoke)->Arg(1)->Arg(10);

void BM_BodyPartEventInvoke(benchmark::State& state) {
  engine::Runtime rt;
  Listener target;
  BodyPartEvent event;
  for (int i = 0; i < 4; ++i) event.Subscribe<&Listener::Part>(&target);
  bench::MeasureWithAllocations(state, [&] { event.Invoke(BodyPart::Torso); });
  benchmark::DoNotOptimize(target.hits);
}
BENCHMARK(BM_BodyPartEventInvoke);

void BM_EventBusRaise(benchmark::State& state) {
  engine::Runtime rt;
  Listener target;
  for (int i = 0; i < 5; ++i) EventManager::AddListener<Thudder_Event, &Listener::Thud>(&target);
  bench::MeasureWithAllocations(state, [&] { EventManager::Raise(Thudder_Event(engine::Vector3(0, 2, 4))); });
  EventManager::ClearAll();
  benchmark::DoNotOptimize(target.hits);
}
BENCHMARK(BM_EventBusRaise);

void BM_FloatVariableWrite(benchmark::State& state) {
  engine::Runtime rt;
  Listener target;
  Orvane::Systems::Core::ReactiveVariables::FloatVariable var;
  for (int i = 0; i < 3; ++i) var.onValueChanged.Add<&Listener::Hit>(&target);
  float v = 0;
  bench::MeasureWithAllocations(state, [&] { var.SetValue(v += 1.0f); });
  benchmark::DoNotOptimize(target.hits);
}
BENCHMARK(BM_FloatVariableWrite);

void BM_FrameWithIdleDispatcher(benchmark::State& state) {
  engine::Runtime rt;
  engine::GameObject::Create("Dispatcher")->AddComponent<Orvane::Systems::Utility::Dispatcher>();
  rt.Frame(1.0 / 60.0);
  bench::MeasureWithAllocations(state, [&] { rt.Frame(1.0 / 60.0); });
}
BENCHMARK(BM_FrameWithIdleDispatcher);

}  // namespace

THUDDER_BENCHMARK_MAIN()
