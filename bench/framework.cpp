// The framework's hot paths: event assets, the game event bus, variable writes and an idle
// dispatcher frame, with allocations per operation (all should be zero in the steady state);
// and the level cycle's spawn and destroy of a level instance (which allocates by nature: it
// measures how much).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "game/Scripts/Gameplay/LevelsManager.h"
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

// Handlers write into hits, and the benchmarks pass hits to DoNotOptimize at the end, so the work
// done by the listeners counts as used. Each benchmark declares its Runtime before the Listener,
// so the listener is destroyed first.
struct Listener : engine::Object {
  int hits = 0;
  void Hit() { ++hits; }
  void Part(BodyPart p) { hits += static_cast<int>(p); }
  // The cast drops the fraction, so a y of 2.9 would add 2.
  void Thud(const Thudder_Event& e) { hits += static_cast<int>(e.direction.y); }
};

void BM_SimpleEventInvoke(benchmark::State& state) {
  engine::Runtime rt;
  Listener target;
  Orvane::Systems::Core::Events::SimpleEvent event;
  // The same method of the same object is subscribed each time, so only the number of
  // subscriptions differs between runs.
  for (int i = 0; i < state.range(0); ++i) event.Subscribe<&Listener::Hit>(&target);
  bench::MeasureWithAllocations(state, [&] { event.Invoke(); });
  benchmark::DoNotOptimize(target.hits);
}
// Two sizes separate the fixed cost from the cost per subscription: roughly, the time for 10 less
// the time for 1, divided by 9.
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
  // The bus is reached through static calls and belongs to no local object, so its listeners must
  // be dropped here, before target leaves the stack.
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
  // The increment happens before the call, so the first writes carry 1, 2, 3 rather than one
  // repeated value.
  bench::MeasureWithAllocations(state, [&] { var.SetValue(v += 1.0f); });
  benchmark::DoNotOptimize(target.hits);
}
BENCHMARK(BM_FloatVariableWrite);

void BM_FrameWithIdleDispatcher(benchmark::State& state) {
  engine::Runtime rt;
  engine::GameObject::Create("Dispatcher")->AddComponent<Orvane::Systems::Utility::Dispatcher>();
  // One frame runs unmeasured, so the work of the component's first frame stays out of the
  // figures.
  rt.Frame(1.0 / 60.0);
  bench::MeasureWithAllocations(state, [&] { rt.Frame(1.0 / 60.0); });
}
BENCHMARK(BM_FrameWithIdleDispatcher);

// A level template of 500 objects (a root and 499 children in groups of ten: colliders on
// every child, a rigid body on every tenth) cycled as the continue button does: destroy the
// instance, spawn the next, end the frame (the old instance goes).
std::string LevelTemplate() {
  std::string groups;
  // Starts at 1 because the root is already counted.
  int made = 1;
  for (int g = 0; made < 500; ++g) {
    std::string children;
    ++made;
    // The second condition cuts the last group short. 49 full groups bring made to 491, the
    // fiftieth group makes it 492, and 8 children then reach 500.
    for (int c = 0; c < 9 && made < 500; ++c, ++made) {
      // The comma goes before every child but the first, since JSON allows none after the last
      // element.
      children += std::string(children.empty() ? "" : ",") + R"({"name": "Prop", "transform": {"localPosition": [)" +
                  std::to_string(c) + R"(, 0, 0]}, "components": [{"type": "BoxCollider"})" +
                  (c == 0 ? R"(, {"type": "Rigidbody", "fields": {"isKinematic": true}})" : "") + "]}";
    }
    groups += std::string(groups.empty() ? "" : ",") + R"({"name": "Group", "transform": {"localPosition": [0, 0, )" +
              std::to_string(g * 10) + R"(]}, "components": [{"type": "BoxCollider"}], "children": [)" + children +
              "]}";
  }
  return R"({"name": "Level", "children": [)" + groups + "]}";
}

void BM_LevelSpawnAndDestroy500(benchmark::State& state) {
  // Listeners left on the bus by earlier code would also receive the events raised below.
  EventManager::ClearAll();
  engine::Runtime rt;
  engine::AssetDatabase db(engine::ContentSource::Memory({
      {"templates/Level.json", LevelTemplate()},
      {"assets/levels.json", R"({"assets": [
        {"type": "SimpleEvent", "name": "SceneCreated"},
        {"type": "SimpleEvent", "name": "Save"},
        {"type": "FloatVariable", "name": "Progression"},
        {"type": "IntVariable", "name": "CurrentLevel"},
        {"type": "LevelsManager", "name": "Levels", "fields": {"_sceneCreated": "SceneCreated", "_onSaveEvent": "Save",
          "_playerProgression": "Progression", "_currentLevel": "CurrentLevel", "_levels": [{"obj": "Level"}]}}]})"},
  }));
  // SkipWithError does not leave the function, so the return is needed to keep the lookups below
  // from running without their assets.
  if (!db.Load(rt)) {
    state.SkipWithError("the level content did not load");
    return;
  }
  // The manager's _sceneCreated field names this asset. It is invoked by hand, and one frame run,
  // before measuring starts.
  rt.FindAsset<Orvane::Systems::Core::Events::SimpleEvent>("SceneCreated")->Invoke();
  rt.Frame(1.0 / 60.0);
  // The frame belongs to the operation: without it, replaced instances would pile up from one
  // iteration to the next.
  bench::MeasureWithAllocations(state, [&] {
    EventManager::Raise(LevelDestroyed_Event{});
    rt.Frame(1.0 / 60.0);
  });
  benchmark::DoNotOptimize(rt.FindAsset<LevelsManager>("Levels")->currentLevelGO());
  // Runs while db and rt still exist, as locals are destroyed only after this call.
  EventManager::ClearAll();
}
BENCHMARK(BM_LevelSpawnAndDestroy500)->Unit(benchmark::kMillisecond);

}  // namespace

THUDDER_BENCHMARK_MAIN()
