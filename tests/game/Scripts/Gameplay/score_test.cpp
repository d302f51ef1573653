/*
 * Checks how ScoreManager turns a random draw from a range and a multiplier into whole points and
 * adds them to a score variable. The fixture links the score, the multiplier and the reference to
 * the manager. Each test then sets a range and a multiplier through Set, calls AddScore and reads
 * the points it returns or the score itself. The event bus outlives a single test, so it is
 * emptied both before and after each one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "game/Scripts/Gameplay/FloatUpgradeReference.h"
#include "game/Scripts/Gameplay/FloatUpgradeSystem.h"
#include "game/Scripts/Gameplay/ScoreManager.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "tests/engine/data/SetField.h"
#include "tests/game/support/NamedAsset.h"

using Orvane::Systems::Core::ReactiveVariables::FloatVariable;
using Orvane::Systems::Core::ReactiveVariables::IntVariable;
using Orvane::Thudder::Scripts::Events::EventManager;
using Orvane::Thudder::Scripts::Events::FloatUpgradeReference;

namespace {

class Score : public ::testing::Test {
 protected:
  template <class T>
  T* Add(const std::string& name) {
    return testsupport::AddNamedAsset<T>(rt, name);
  }
  void SetUp() override {
    // This has to come first: clearing the bus once the manager is in place would also drop the
    // LevelBegin listener that the last test relies on.
    EventManager::ClearAll();
    multiplier->SetUp(currency, {{1.0f, 0}});
    multiplierRef->setThisRef(multiplier);
    auto manager = std::make_unique<ScoreManager>();
    manager->setName("ScoreManager");
    testsupport::SetField(*manager, "_scoreVariable", score);
    testsupport::SetField(*manager, "_scoreMultiplierUpgradeRef", multiplierRef);
    scoreManager = rt.AddAsset(std::move(manager));
  }
  void TearDown() override { EventManager::ClearAll(); }
  // The one-level table puts m at level 0 for a price of 0, so the new multiplier counts at once
  // and no purchase is needed.
  void Set(engine::Vector2 range, float m) {
    testsupport::SetField(*scoreManager, "_valueRange", range);
    multiplier->SetUp(currency, {{m, 0}});
  }

  // Declared before the asset pointers because their initialisers call Add, which uses rt, and
  // members are built in declaration order.
  engine::Runtime rt;
  IntVariable* currency = Add<IntVariable>("Currency");
  FloatVariable* score = Add<FloatVariable>("Score");
  FloatUpgradeSystem* multiplier = Add<FloatUpgradeSystem>("ScoreMultiplier");
  FloatUpgradeReference* multiplierRef = Add<FloatUpgradeReference>("ScoreMultiplierRef");
  ScoreManager* scoreManager = nullptr;
};

TEST_F(Score, PointsPerHitRoundUpTheScaledDraw) {
  struct Row {
    engine::Vector2 range;
    float multiplier;
    int32_t points;
  };
  const Row rows[] = {
      {{10.2f, 10.2f}, 1.5f, 16},  // 15.3 rounded up
      {{5, 5}, 1.0f, 5},           // a whole number stays
      {{0, 0}, 2.0f, 0},
      {{3e9f, 3e9f}, 1.0f, std::numeric_limits<int32_t>::max()},  // held to the 32-bit range
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.range.x) + " x " + std::to_string(r.multiplier));
    Set(r.range, r.multiplier);
    score->SetValue(100);
    EXPECT_EQ(scoreManager->AddScore(), r.points);
    EXPECT_FLOAT_EQ(score->Value(), 100.0f + static_cast<float>(r.points));
  }
}

TEST_F(Score, TheDrawCoversTheWholeRangeAndNothingElse) {
  engine::Random::InitState(7);
  Set({10, 20}, 1.5f);
  int lowest = 1000, highest = 0;
  // Draws up to 10.66 scale to at most 16 and draws above 19.34 scale past 29 and round up to 30,
  // so 2000 draws are plenty to reach both ends.
  for (int i = 0; i < 2000; ++i) {
    int points = scoreManager->AddScore();
    lowest = std::min(lowest, points);
    highest = std::max(highest, points);
  }
  EXPECT_GE(lowest, 15);  // only a draw of exactly 10 gives 15
  EXPECT_LE(lowest, 16);
  EXPECT_EQ(highest, 30);
}

TEST_F(Score, LevelBeginClearsTheScoreAndAnUnboundMultiplierCountsAsOne) {
  Set({4, 4}, 2.0f);
  scoreManager->AddScore();
  EXPECT_FLOAT_EQ(score->Value(), 8.0f);
  EventManager::Raise(LevelBegin_Event{});
  EXPECT_FLOAT_EQ(score->Value(), 0.0f);

  multiplierRef->setThisRef(nullptr);
  engine::LogCapture log;
  EXPECT_EQ(scoreManager->AddScore(), 4);
  // The second call checks that the empty reference is reported once and not on each call, while
  // both calls still score 4 x 1.
  EXPECT_EQ(scoreManager->AddScore(), 4);
  ASSERT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log.Contains("_scoreMultiplierUpgradeRef"));

  // Deactivated, it no longer listens.
  scoreManager->OnDisable();
  EventManager::Raise(LevelBegin_Event{});
  EXPECT_FLOAT_EQ(score->Value(), 8.0f);
}

}  // namespace
