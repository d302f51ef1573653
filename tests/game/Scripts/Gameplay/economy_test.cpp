/*
 * Checks how the currency, the upgrade tables and the upgrade panel work together, from the end of
 * a level to the purchase and its display. The fixture holds a runtime, a currency and a score
 * variable, and can build a panel bound to an upgrade reference. Each test changes a variable,
 * raises an event, clicks or rebinds, then reads back balances, label texts and log entries at
 * once, with no frame run in between. Event listeners are shared by the whole process, so they are
 * cleared before and after each test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Gameplay/CurrencyManager.h"
#include "game/Scripts/Gameplay/FloatUpgradeReference.h"
#include "game/Scripts/Gameplay/FloatUpgradeSystem.h"
#include "game/Scripts/UI/UIUpgradeSystem.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "tests/engine/data/SetField.h"
#include "tests/game/support/NamedAsset.h"

using engine::GameObject;
using engine::Handle;
using Orvane::Systems::Core::ReactiveVariables::FloatVariable;
using Orvane::Systems::Core::ReactiveVariables::IntVariable;
using Orvane::Thudder::Scripts::Events::EventManager;
using Orvane::Thudder::Scripts::Events::FloatUpgradeReference;

namespace {

class Economy : public ::testing::Test {
 protected:
  template <class T>
  T* Add(const std::string& name) {
    return testsupport::AddNamedAsset<T>(rt, name);
  }
  // A listener left behind by one test would answer the events of the next, so both ends of a test
  // start from none.
  void SetUp() override { EventManager::ClearAll(); }
  void TearDown() override { EventManager::ClearAll(); }

  // A panel showing `ref`, with its texts and icons.
  UIUpgradeSystem* Panel(FloatUpgradeReference* ref) {
    GameObject* g = GameObject::Create("Panel");
    // The texts are children of the panel object, so they go inactive and active together with it.
    auto text = [&](const char* name) {
      return GameObject::Create(name, g->transform())->AddComponent<engine::Text>();
    };
    value = text("Value");
    price = text("Price");
    level = text("Level");
    coin = GameObject::Create("Coin", g->transform());
    // Inactive while the fields are filled in, so the component first wakes with its reference and
    // texts in place.
    g->SetActive(false);
    auto* p = g->AddComponent<UIUpgradeSystem>();
    testsupport::SetField(*p, "_variable", ref);
    testsupport::SetField(*p, "_textValue", Handle<engine::Text>(value));
    testsupport::SetField(*p, "_textPrice", Handle<engine::Text>(price));
    testsupport::SetField(*p, "_textLevel", Handle<engine::Text>(level));
    testsupport::SetField(*p, "_currencyIcon", Handle<GameObject>(coin));
    testsupport::SetField(*p, "_levelContext", std::string("Level "));
    testsupport::SetField(*p, "_valueContext", std::string("x"));
    // The panel draws itself during this call: the tests read the texts right after Panel returns.
    g->SetActive(true);
    return p;
  }

  // Must stay above the variables: their initializers call Add, which uses rt, and members are
  // built in declaration order.
  engine::Runtime rt;
  IntVariable* currency = Add<IntVariable>("Currency");
  FloatVariable* score = Add<FloatVariable>("Score");
  // These four stay null until Panel fills them, and a second panel would replace them.
  engine::Text* value = nullptr;
  engine::Text* price = nullptr;
  engine::Text* level = nullptr;
  GameObject* coin = nullptr;
};

TEST_F(Economy, TheScoreGoesToTheCurrencyRoundedHalfToEvenAndHeldTo32Bits) {
  auto manager = std::make_unique<CurrencyManager>();
  testsupport::SetField(*manager, "_currency", currency);
  testsupport::SetField(*manager, "_score", score);
  rt.AddAsset(std::move(manager));
  struct Row {
    int32_t before;
    float score;
    int32_t after;
  };
  // 2.5 lies halfway between 2 and 3 and goes to the even 2; 3.5 goes to the even 4. In the last
  // row the balance is 10 below the 32-bit maximum, so adding 60 would pass it by 50 and the
  // result is held at the maximum.
  const Row rows[] = {
      {100, 60, 160},
      {0, 2.5f, 2},
      {0, 3.5f, 4},
      {7, 0, 7},
      {std::numeric_limits<int32_t>::max() - 10, 60, std::numeric_limits<int32_t>::max()},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.score);
    currency->SetValue(r.before);
    score->SetValue(r.score);
    // Opened anew for each row, after both variables are set, so it counts only the warnings of
    // this raise.
    engine::LogCapture log;
    EventManager::Raise(LevelEnded_Event{});
    EXPECT_EQ(currency->Value(), r.after);
    EXPECT_EQ(score->Value(), r.score);  // the score stays until the next start
    EXPECT_EQ(log.texts(engine::LogLevel::Warning).size(), r.after == std::numeric_limits<int32_t>::max() ? 1u : 0u);
  }
}

TEST_F(Economy, ThePanelShowsItsUpgradeAndBuysIt) {
  auto* power = Add<FloatUpgradeSystem>("Power");
  // Each pair is a value and the price of reaching it. The two paid steps cost 100 + 250 = 350,
  // the balance set below, so the second purchase pays its exact price and leaves 0.
  power->SetUp(currency, {{1.0f, 0}, {1.5f, 100}, {2.0f, 250}});
  auto* ref = Add<FloatUpgradeReference>("PowerRef");
  ref->setThisRef(power);
  UIUpgradeSystem* panel = Panel(ref);
  EXPECT_EQ(value->text(), "x1");
  EXPECT_EQ(price->text(), "100");
  EXPECT_EQ(level->text(), "Level 1");
  EXPECT_TRUE(coin->activeSelf());

  panel->OnClick();  // not enough currency: nothing changes
  EXPECT_EQ(power->CurrentLevelIndex(), 0);
  currency->SetValue(350);
  panel->OnClick();
  EXPECT_EQ(value->text(), "x1.5");
  EXPECT_EQ(price->text(), "250");
  panel->OnClick();  // exactly the price
  EXPECT_EQ(currency->Value(), 0);
  EXPECT_EQ(value->text(), "x2");
  EXPECT_EQ(price->text(), "Max Level");
  EXPECT_EQ(level->text(), "Level 3");
  EXPECT_FALSE(coin->activeSelf());
  currency->SetValue(1000);
  panel->OnClick();  // at the top: nothing
  EXPECT_EQ(currency->Value(), 1000);
}

TEST_F(Economy, RebindingMakesEveryPanelResubscribeAndRefreshOnce) {
  auto* a = Add<FloatUpgradeSystem>("A");
  a->SetUp(currency, {{1.0f, 0}, {3.0f, 10}});
  auto* b = Add<FloatUpgradeSystem>("B");
  b->SetUp(currency, {{7.0f, 0}});
  auto* ref = Add<FloatUpgradeReference>("Ref");
  ref->setThisRef(a);
  Panel(ref);
  int refreshes = 0;
  value->setText("");
  // An empty label marks "not redrawn": a refresh writes a non-empty value, so text found here
  // means the panel has drawn since the last blanking.
  auto countRefresh = [&] {
    if (!value->text().empty()) ++refreshes;
    value->setText("");
  };

  ref->setThisRef(a);  // the same system again
  countRefresh();
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(a->onValueChanged.size(), 1u);  // left and joined again, not twice

  ref->setThisRef(b);
  EXPECT_EQ(value->text(), "x7");
  EXPECT_EQ(a->onValueChanged.size(), 0u);
  EXPECT_EQ(b->onValueChanged.size(), 1u);
  EXPECT_EQ(price->text(), "Max Level");  // a one-level table is at the top from the start
  value->setText("");
  // 10 is the price of the second level of `a`, so the upgrade can be paid and a panel still
  // listening would show x3.
  currency->SetValue(10);
  a->Upgrade();  // the old system no longer reaches the panel
  EXPECT_EQ(value->text(), "");
}

TEST_F(Economy, AnUnboundPanelShowsNothingAndLogsOnce) {
  auto* ref = Add<FloatUpgradeReference>("Ref");
  // Opened before the panel is built, so that a message from its first activation is counted too.
  engine::LogCapture log;
  UIUpgradeSystem* panel = Panel(ref);
  panel->OnClick();
  // Switching off and on repeats the activation; with the first activation and the click that
  // makes three occasions to complain, and one error is expected in all.
  panel->gameObject()->SetActive(false);
  panel->gameObject()->SetActive(true);
  EXPECT_EQ(value->text(), "");
  EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log.Contains("points at no upgrade"));
}

}  // namespace
