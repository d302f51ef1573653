#pragma once
// Shared pieces of the flight tests: a fresh runtime and bus per case, variables made on the
// fly, counters of bus events and frame stepping.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"

namespace flight_test {

using Orvane::Thudder::Scripts::Events::EventManager;

// Counts the raises of one bus event class and keeps the game time of the last one.
template <class E>
struct EventCounter {
  int count = 0;
  double lastTime = -1;
  EventCounter() {
    EventManager::AddListener<E>(EventManager::EventDelegate<E>::Function([this](const E&) {
      ++count;
      lastTime = engine::Time::time();
    }));
  }
};

class FlightTest : public ::testing::Test {
 protected:
  FlightTest() { EventManager::ClearAll(); }
  ~FlightTest() override { EventManager::ClearAll(); }

  template <class T>
  T* Asset() {
    return rt.AddAsset(std::make_unique<T>());
  }
  // Runs frames of `dt` real seconds until `seconds` of real time have passed.
  void Run(double seconds, double dt = 1.0 / 50) {
    for (double t = 0; t < seconds - 1e-9; t += dt) rt.Frame(dt);
  }

  engine::Runtime rt;
};

}  // namespace flight_test
