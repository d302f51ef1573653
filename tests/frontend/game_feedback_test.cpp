// What the screens tell the player, on the real content: the distance readout with the level's
// goal (and 0 before the kick), the finish title (cleared, how close, the campaign done), the
// zone the kick hit, and an upgrade the player cannot pay for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Gameplay/LevelsManager.h"
#include "game/Scripts/Gameplay/PowerMeter.h"
#include "game/Scripts/UI/UIKickZoneFlash.h"
#include "game/Scripts/UI/UIUpgradeSystem.h"
#include "game/Scripts/Utils/DistanceChecker.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/UI/UIState.h"
#include "tests/frontend/ContentFixture.h"

namespace frontend_test {
namespace {

using namespace engine;
using Orvane::Systems::Core::ReactiveVariables::FloatVariable;
using Orvane::Systems::Core::ReactiveVariables::IntVariable;
using Orvane::Thudder::Scripts::Events::EventManager;

// Looks up the game's shared variables by asset name, so that a case can set what the screens
// react to and then compare the texts they show. Time passes only through Run(), at 60 frames to
// the second.
class GameFeedback : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    if (IsSkipped()) return;
    distance = rt.FindAsset<IntVariable>("CurrentDistance");
    currency = rt.FindAsset<IntVariable>("Currency");
    level = rt.FindAsset<IntVariable>("CurrentLevel");
    progression = rt.FindAsset<FloatVariable>("PlayerProgression");
    manager = rt.FindAsset<LevelsManager>("LevelsManager");
    // A fatal failure in SetUp keeps the case's body from running, so the cases use these pointers
    // without checking them.
    ASSERT_TRUE(distance && currency && level && progression && manager);
    Run(45);
  }
  // Find() returns only active objects, so "(hidden)" stands alike for a missing object, an
  // inactive one, one without a Text and one whose Text is disabled. An empty string means a text
  // that is shown but blank.
  std::string TextOf(const char* name) {
    GameObject* g = Find(name);
    Text* t = g ? g->GetComponent<Text>() : nullptr;
    return t && t->enabled() ? t->text() : "(hidden)";
  }
  // Looks at direct children only, so a child of the same name under another card cannot be picked
  // up. Null means absent or switched off.
  static GameObject* ActiveChild(GameObject* parent, const char* name) {
    for (Transform* c : parent->transform()->children())
      if (c->gameObject()->name() == name && c->gameObject()->activeSelf()) return c->gameObject();
    return nullptr;
  }
  // The progression is set before the event is raised, so whatever answers the event finds the new
  // value. The half second after it lets the finish texts appear.
  void Finish(float p) {
    progression->SetValue(p);
    EventManager::Raise(LevelEnded_Event());
    Run(30);
  }

  IntVariable *distance = nullptr, *currency = nullptr, *level = nullptr;
  FloatVariable* progression = nullptr;
  LevelsManager* manager = nullptr;
};

TEST_P(GameFeedback, TheReadoutShowsTheGoalAndZeroUntilTheKick) {
  auto* checker = rt.FindFirstObjectOfType<ov_thudder::Scripts::Utils::DistanceChecker>();
  ASSERT_NE(checker, nullptr);
  // The goal is 95 % of the distance rounded up to a whole metre: 101 m gives 95.95 and so 96.
  // Taking off 0.001 first keeps float error from adding a metre, as 95.000004 would otherwise
  // become 96.
  int goal = static_cast<int>(std::ceil(0.95f * checker->_totalDistance - 1e-3f));
  distance->SetValue(87);  // what the last flight left
  TapOn(*Find("StartButton"));
  Run(30);
  EXPECT_EQ(TextOf("DistanceDisplay"), "0 / " + std::to_string(goal) + " m");
  // A level without length would give a goal of 0 and could still match the text above.
  EXPECT_GT(goal, 50);

  rt.Service<EventSystem>().Tap(Canvas::screenSize() * 0.5f);
  Run(60);  // the kick comes 0.6 s after the tap; the checker measures every 0.1 s
  // Compared with the variable's present value, so the check does not depend on how far this kick
  // flies.
  EXPECT_EQ(TextOf("DistanceDisplay"), std::to_string(distance->Value()) + " / " + std::to_string(goal) + " m");
}

TEST_P(GameFeedback, TheFinishSaysWhetherTheLevelWasClearedAndWhenTheCampaignIsDone) {
  Finish(0.874f);
  EXPECT_EQ(TextOf("ResultTitle"), "SO CLOSE \u2014 87 %");
  EXPECT_EQ(TextOf("ResultNote"), "Fly 95 % of the way to pass");
  // Rounding to the nearest would give 95 here, the very figure needed to pass; 0.874 above comes
  // out as 87 either way.
  Finish(0.9499f);
  EXPECT_EQ(TextOf("ResultTitle"), "SO CLOSE \u2014 94 %") << "never rounded up to a pass";
  Finish(0.95f);
  EXPECT_EQ(TextOf("ResultTitle"), "LEVEL CLEARED!");
  EXPECT_EQ(TextOf("ResultNote"), "");
  // The level counts from zero, so the last one is the size less one: 10 levels would give 9.
  level->SetValue(static_cast<int>(manager->levels().size()) - 1);
  Finish(1.0f);
  EXPECT_EQ(TextOf("ResultTitle"), "LEVEL CLEARED!");
  EXPECT_EQ(TextOf("ResultNote"), "Every level done! This one now repeats.");
}

TEST_P(GameFeedback, TheKickFlashesTheZoneItHit) {
  TapOn(*Find("StartButton"));
  Run(30);
  EXPECT_EQ(TextOf("KickZone"), "(hidden)");
  auto* meter = rt.FindFirstObjectOfType<PowerMeter>();
  ASSERT_NE(meter, nullptr);
  rt.Service<EventSystem>().Tap(Canvas::screenSize() * 0.5f);
  // The tap waits for the next frame, so the pointer has to be read before Run(1) moves it on;
  // read afterwards, it could already be in the neighbouring zone.
  std::string zone = meter->WrapAngle(meter->pointer()->localEulerAngles().y);  // the frame the tap lands
  Run(1);
  const std::pair<const char*, const char*> labels[] = {
      {"G", "PERFECT!"}, {"LY", "GREAT!"}, {"DY", "GOOD"}, {"LR", "OK"}, {"DR", "WEAK"}};
  std::string want;
  for (auto& [z, l] : labels)
    if (zone == z) want = l;
  EXPECT_EQ(TextOf("KickZone"), want) << "zone " << zone;
  Run(90);
  EXPECT_EQ(TextOf("KickZone"), "(hidden)") << "gone again after its moment";
}

TEST_P(GameFeedback, AnUnaffordableUpgradeShakesAndFlashesItsPriceAndShowsNoArrow) {
  rt.FindAsset<Orvane::Systems::UI::UIState>("Upgrades")->Activate();
  Run(45);
  currency->SetValue(0);
  GameObject* card = Find("PowerUpgrade");
  ASSERT_NE(card, nullptr);
  auto* panel = card->GetComponent<UIUpgradeSystem>();
  auto* rect = static_cast<RectTransform*>(card->transform());
  // Read after the screen's transition has run, since a position taken while the card was still
  // moving would be no rest to come back to.
  Vector2 rest = rect->anchoredPosition();
  EXPECT_EQ(ActiveChild(card, "Arrow"), nullptr) << "no arrow while the price is out of reach";
  ASSERT_NE(ActiveChild(card, "Price"), nullptr);
  Text* price = ActiveChild(card, "Price")->GetComponent<Text>();
  Color calm = price->color();

  TapOn(*card);
  // Six frames are 0.1 s and include the one that delivers the tap. The checks below need a moment
  // in mid-shake, when the card is off its rest position, so this number matters.
  Run(6);
  EXPECT_TRUE(panel->refusing());
  EXPECT_NE(rect->anchoredPosition().x, rest.x) << "the card shakes";
  EXPECT_GT(price->color().r, 0.9f);
  EXPECT_LT(price->color().g, 0.5f) << "its price flashes red";
  Run(30);
  EXPECT_FALSE(panel->refusing());
  // Compared exactly: the shake has to end on the stored position, as a small remainder would let
  // the card drift with each refusal.
  EXPECT_EQ(rect->anchoredPosition().x, rest.x) << "and comes back to rest";
  EXPECT_EQ(price->color().g, calm.g);
  EXPECT_EQ(currency->Value(), 0) << "nothing was bought";

  // No frame runs before the check, so the arrow has to follow from the change of value itself and
  // not from a later update.
  currency->SetValue(1000000);
  EXPECT_NE(ActiveChild(card, "Arrow"), nullptr) << "an affordable upgrade shows its arrow";
}

INSTANTIATE_TEST_SUITE_P(Gl, GameFeedback, ::testing::Values("core"));

}  // namespace
}  // namespace frontend_test
