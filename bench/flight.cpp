// The rag-doll's flight through a level of 300 obstacles and 50 balloons, frame by frame, with
// the gameplay components of the flight (kick receiver, impact receiver, ground contact, stop
// check, distance). Each iteration builds the level (not measured), kicks the body and plays
// 20 s of real time at 60 frames a second. Reports the frame time's p50 and p99 and the heap
// allocations per frame (mean, and how many frames allocated at all).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Random.h"
#include "game/Scripts/Gameplay/PlayerImpactReceiver.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "support/bench_main.h"
#include "support/bench_util.h"
#include "tests/game/Scripts/Gameplay/flight_rig.h"

namespace {

using namespace engine;
using Orvane::Systems::Core::Events::SimpleEvent;
using Orvane::Thudder::Scripts::Events::EventManager;

// An obstacle that reports its first contact with the body, as level obstacles do.
struct ObstacleHit : Behaviour {
  SimpleEvent* onHit = nullptr;
  bool hit = false;
  void OnCollisionEnter(const Collision& c) override {
    if (hit || !c.gameObject || !c.gameObject->CompareTag("Player")) return;
    hit = true;
    onHit->Invoke();
  }
};

// A balloon that pops (switches off) when the body passes through it.
struct Balloon : Behaviour {
  void OnTriggerEnter(Collider& other) override {
    if (other.CompareTag("Player")) gameObject()->SetActive(false);
  }
};

void BuildObstacles(SimpleEvent* onHit) {
  Random::InitState(11);
  for (int i = 0; i < 300; ++i) {
    GameObject* o = GameObject::Create("Obstacle");
    float h = Random::Range(0.5f, 3.0f);
    o->transform()->setPosition({4 + i * 0.6f, h / 2, Random::Range(-1.5f, 1.5f)});
    o->transform()->setEulerAngles({0, Random::Range(0.0f, 90.0f), 0});
    o->AddComponent<BoxCollider>()->setSize({Random::Range(0.2f, 0.8f), h, Random::Range(0.3f, 1.5f)});
    o->AddComponent<ObstacleHit>()->onHit = onHit;
  }
  for (int i = 0; i < 50; ++i) {
    GameObject* b = GameObject::Create("Balloon");
    b->transform()->setPosition({6 + i * 3.5f, Random::Range(1.5f, 6.0f), Random::Range(-1.0f, 1.0f)});
    b->AddComponent<Rigidbody>()->setIsKinematic(true);
    auto* s = b->AddComponent<SphereCollider>();
    s->setRadius(0.6f);
    s->setIsTrigger(true);
    b->AddComponent<Balloon>();
  }
}

void BM_FlightFrame(benchmark::State& state) {
  constexpr int kFrames = 20 * 60;
  std::vector<double> micros;
  micros.reserve(static_cast<size_t>(kFrames) * 8);
  uint64_t allocations = 0;
  int64_t allocatingFrames = 0, frames = 0, hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EventManager::ClearAll();
    {
      Runtime rt;
      flight_rig::FlightLevel level = flight_rig::BuildLevel(rt, 1);
      auto* onHit = rt.AddAsset(std::make_unique<SimpleEvent>());
      BuildObstacles(onHit);
      int hitCount = 0;
      onHit->Subscribe(engine::Delegate<>::Function([&] { ++hitCount; }));
      level.root->SetActive(false);
      auto* impacts = level.root->AddComponent<PlayerImpactReceiver>();
      impacts->_onHit = onHit;
      impacts->_hitCooldown = 0.3f;
      impacts->_playerHitGround = level.ground;
      impacts->_timeScalingSystem = level.receiver->_timeScalingSystem;
      level.root->SetActive(true);
      for (int i = 0; i < 30; ++i) rt.Frame(1.0 / 60);
      EventManager::Raise(Thudder_Event{{30000, 22000, 0}});
      state.ResumeTiming();
      for (int f = 0; f < kFrames; ++f) {
        uint64_t before = bench::AllocationCount();
        auto t0 = std::chrono::steady_clock::now();
        rt.Frame(1.0 / 60);
        auto t1 = std::chrono::steady_clock::now();
        uint64_t made = bench::AllocationCount() - before;
        allocations += made;
        allocatingFrames += made > 0;
        ++frames;
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      }
      state.PauseTiming();
      hits += hitCount;
    }
    EventManager::ClearAll();
    state.ResumeTiming();
  }
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros.empty() ? 0.0 : micros[static_cast<size_t>(q * (micros.size() - 1))]; };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.empty() ? 0.0 : micros.back();
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["hits_per_flight"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FlightFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

THUDDER_BENCHMARK_MAIN()
