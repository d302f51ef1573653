/*
 * Runs the level manager against a small level list built in memory and checks which level each
 * stored index and progression leads to. Load has to come first in a test, because it fills the
 * runtime and the pointers the tests work with. A test then sets the index and progression
 * variables, raises an event or invokes the scene notification, and reads back the variables and
 * the name of the spawned object. The event bus is static state shared between tests, so it is
 * cleared before each load and again at teardown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "game/Scripts/Gameplay/LevelsManager.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"

using Orvane::Systems::Core::Events::SimpleEvent;
using Orvane::Systems::Core::ReactiveVariables::BoolVariable;
using Orvane::Systems::Core::ReactiveVariables::FloatVariable;
using Orvane::Systems::Core::ReactiveVariables::IntVariable;
using Orvane::Thudder::Scripts::Events::EventManager;

namespace {

// Three levels whose templates are named after their index, loaded from memory.
class Levels : public ::testing::Test {
 protected:
  // The argument is pasted into the JSON as the value of `_levels`, so it must be a complete
  // array; "[]" gives the empty list.
  void Load(const std::string& levels) {
    // Cleared before the load, not after it: the manager must already be listening when Load
    // returns.
    EventManager::ClearAll();
    db = std::make_unique<engine::AssetDatabase>(engine::ContentSource::Memory({
        {"templates/L0.json", "{}"},
        {"templates/L1.json", "{}"},
        {"templates/L2.json", "{}"},
        {"assets/levels.json", R"({"assets": [
          {"type": "SimpleEvent", "name": "SceneCreated"},
          {"type": "SimpleEvent", "name": "Save"},
          {"type": "FloatVariable", "name": "Progression"},
          {"type": "BoolVariable", "name": "HitGround", "fields": {"defaultValue": false}},
          {"type": "IntVariable", "name": "CurrentLevel"},
          {"type": "LevelsManager", "name": "Levels", "fields": {
            "_sceneCreated": "SceneCreated", "_onSaveEvent": "Save", "_playerProgression": "Progression",
            "_playerHitGround": "HitGround", "_currentLevel": "CurrentLevel", "_levels": )" +
                                   levels + "}}]}"},
    }));
    ASSERT_TRUE(db->Load(rt)) << db->errors()[0].ToString();
    manager = rt.FindAsset<LevelsManager>("Levels");
    index = rt.FindAsset<IntVariable>("CurrentLevel");
    progression = rt.FindAsset<FloatVariable>("Progression");
  }
  void TearDown() override { EventManager::ClearAll(); }
  // The name "none" stands in for a missing level, so a failed spawn shows up as a plain mismatch
  // instead of a null dereference.
  std::string Spawned() const { return manager->currentLevelGO() ? manager->currentLevelGO()->name() : "none"; }

  engine::Runtime rt;
  std::unique_ptr<engine::AssetDatabase> db;
  // These three point at assets held by the runtime; they are null until Load has run and are not
  // owned here.
  LevelsManager* manager = nullptr;
  IntVariable* index = nullptr;
  FloatVariable* progression = nullptr;
};

// The position in the list equals the digit in the name, so the spawned name tells directly which
// index was used.
const char* kThreeLevels = R"([{"obj": "L0"}, {"obj": "L1"}, {"obj": "L2"}])";

TEST_F(Levels, TheLevelAdvancesFromAProgressionOf095AndNeverPastTheLast) {
  struct Row {
    int32_t stored;
    float progression;
    int32_t storedAfter;
    const char* next;
  };
  // With three entries the last index is 2. A stored 4 is already past it and stays, and 4 mod 3 =
  // 1 picks L1. For -1 the C++ remainder is -1, which has to be lifted by 3 to reach L2; at full
  // progression -1 steps to 0 instead.
  const Row rows[] = {
      {0, 0.95f, 1, "L1"},                        // exactly 0.95 advances
      {0, 0.9499f, 0, "L0"},                      // below repeats
      {1, 1.0f, 2, "L2"},    {2, 1.0f, 2, "L2"},  // the last level repeats for ever
      {4, 1.0f, 4, "L1"},                         // beyond the list: the remainder, never advancing
      {-1, 0.5f, -1, "L2"},                       // a negative index maps into the list too
      {-1, 1.0f, 0, "L0"},
  };
  Load(kThreeLevels);
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.stored) + " at " + std::to_string(r.progression));
    index->SetValue(r.stored);
    progression->SetValue(r.progression);
    // The checks follow without a frame in between, so the advance, the spawn and the reset of the
    // progression must all be done when Raise returns.
    EventManager::Raise(LevelDestroyed_Event{});
    EXPECT_EQ(index->Value(), r.storedAfter);
    EXPECT_EQ(Spawned(), r.next);
    EXPECT_EQ(progression->Value(), 0.0f);
    rt.Frame(0.02);
  }
}

TEST_F(Levels, TheFirstLevelStartsOnTheSceneNotificationAndTheKickResetsTheGroundFlag) {
  Load(kThreeLevels);
  int spawned = 0;
  EventManager::AddListener<LevelSpawned_Event>(
      engine::Delegate<const LevelSpawned_Event&>::Function([&](const LevelSpawned_Event&) {
        ++spawned;
        EXPECT_NE(manager->currentLevelGO(), nullptr);  // raised once the instance exists
      }));
  // Set before the notification, which spawns from the stored index: 1 gives L1.
  index->SetValue(1);
  rt.FindAsset<SimpleEvent>("SceneCreated")->Invoke();
  EXPECT_EQ(spawned, 1);
  EXPECT_EQ(Spawned(), "L1");

  auto* ground = rt.FindAsset<BoolVariable>("HitGround");
  ground->SetValue(true);
  int notified = 0;
  // Added after the flag was set to true, so the count covers only the change back to false.
  ground->onValueChanged.Add(engine::Delegate<>::Function([&] { ++notified; }));
  EventManager::Raise(LevelStarted_Event{});
  EXPECT_FALSE(ground->Value());
  EXPECT_EQ(notified, 1);

  // Deactivated, the manager no longer takes part.
  manager->OnDisable();
  EventManager::Raise(LevelDestroyed_Event{});
  rt.FindAsset<SimpleEvent>("SceneCreated")->Invoke();
  EXPECT_EQ(spawned, 1);
}

TEST_F(Levels, AnEmptyListLogsAndSpawnsNothing) {
  Load("[]");
  engine::LogCapture log;
  // Counts across both triggers below, so a total of 1 also rules out a save request from each of
  // them.
  int saves = 0;
  rt.FindAsset<SimpleEvent>("Save")->Subscribe(engine::Delegate<>::Function([&] { ++saves; }));
  rt.FindAsset<SimpleEvent>("SceneCreated")->Invoke();
  EventManager::Raise(LevelDestroyed_Event{});
  EXPECT_EQ(manager->CurrentLevel(), nullptr);
  EXPECT_EQ(manager->currentLevelGO(), nullptr);
  EXPECT_TRUE(log.Contains("the level list (_levels) is empty; no level is spawned"));
  EXPECT_EQ(saves, 1);  // leaving a level still asks for the save
}

}  // namespace
