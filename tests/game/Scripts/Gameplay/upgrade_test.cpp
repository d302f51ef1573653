/*
 * Checks the upgrade table: which value and price each level reports, what a purchase costs and in
 * which order it notifies, and how bad indexes or an absent currency are handled. The fixture
 * builds a three-level table and attaches recorders to the upgrade, the currency and the save
 * event. They all append to one list, calls, so a test can compare the order of notifications as
 * well as their number. Further tests cover the reference that points at an upgrade system and
 * reading the stored fields from JSON.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/FieldJson.h"
#include "game/Scripts/Gameplay/FloatUpgradeReference.h"
#include "game/Scripts/Gameplay/FloatUpgradeSystem.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "tests/game/support/NamedAsset.h"

using Orvane::Systems::Core::Events::SimpleEvent;
using Orvane::Systems::Core::ReactiveVariables::IntVariable;
using Orvane::Thudder::Scripts::Events::FloatUpgradeReference;

namespace {

class Upgrades : public ::testing::Test {
 protected:
  template <class T>
  T* Add(const std::string& name) {
    return testsupport::AddNamedAsset<T>(rt, name);
  }
  void SetUp() override {
    // Each entry is a value and the price of reaching it: level 0 is free, level 1 costs 100 and
    // level 2 costs 250.
    power->SetUp(currency, {{1.0f, 0}, {1.5f, 100}, {2.0f, 250}}, onSave);
    Record(power->onValueChanged, "power");
    Record(currency->onValueChanged, "currency");
    Record(onSave->eventHappen, "save");
  }
  // The label is captured by value because the delegate outlives this call, and by then the
  // argument may be gone.
  void Record(engine::CallbackList<>& list, const std::string& label) {
    list.Add(engine::Delegate<>::Function([this, label] { calls.push_back(label); }));
  }

  // Comes before the asset pointers, since their initialisers already add assets to it.
  engine::Runtime rt;
  IntVariable* currency = Add<IntVariable>("Currency");
  SimpleEvent* onSave = Add<SimpleEvent>("UpgradeSaved");
  FloatUpgradeSystem* power = Add<FloatUpgradeSystem>("Power");
  std::vector<std::string> calls;
};

TEST_F(Upgrades, PropertiesFollowTheLevelReached) {
  struct Row {
    int32_t index;
    float value;
    int32_t price, next;
    bool max;
  };
  // The next price is the price of the following entry, so level 0 reports 100. The top level has
  // no following entry and reports -1.
  const Row rows[] = {{0, 1.0f, 0, 100, false}, {1, 1.5f, 100, 250, false}, {2, 2.0f, 250, -1, true}};
  for (const auto& r : rows) {
    power->SetCurrentLevelIndex(r.index);
    EXPECT_EQ(power->CurrentLevelIndex(), r.index);
    EXPECT_EQ(power->CurrentLevelValue(), r.value);
    EXPECT_EQ(power->CurrentLevelPrice(), r.price);
    EXPECT_EQ(power->NextLevelPrice(), r.next);
    EXPECT_EQ(power->MaxLevelReached(), r.max);
  }
  EXPECT_TRUE(calls.empty());  // writing the index notifies nobody
}

TEST_F(Upgrades, PurchasesPayNotifyAndSave) {
  // Set without an event, so that calls holds only what the purchase itself raises. 350 pays the
  // 100 and leaves exactly the 250 for the second level.
  currency->SetValEventless(350);
  power->Upgrade();
  EXPECT_EQ(power->CurrentLevelIndex(), 1);
  EXPECT_EQ(currency->Value(), 250);
  // The payment is announced first, then the new level, and the save event comes last, when both
  // are already in place.
  EXPECT_EQ(calls, (std::vector<std::string>{"currency", "power", "save"}));

  calls.clear();
  power->Upgrade();  // exactly the price: bought, nothing left
  EXPECT_EQ(power->CurrentLevelIndex(), 2);
  EXPECT_EQ(currency->Value(), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"currency", "power", "save"}));

  calls.clear();
  currency->SetValEventless(1000);
  power->Upgrade();  // at the top: nothing
  EXPECT_EQ(power->CurrentLevelIndex(), 2);
  EXPECT_EQ(currency->Value(), 1000);
  EXPECT_TRUE(calls.empty());
}

TEST_F(Upgrades, PurchaseWithoutEnoughCurrencyChangesNothing) {
  // One short of the 100 asked for level 1, which pins the lower side of the price check. The
  // exact price is covered in the purchase test above.
  currency->SetValEventless(99);
  power->Upgrade();
  EXPECT_EQ(power->CurrentLevelIndex(), 0);
  EXPECT_EQ(currency->Value(), 99);
  EXPECT_TRUE(calls.empty());
}

TEST_F(Upgrades, OneLevelTableIsAtTheTopFromTheStart) {
  power->SetUp(currency, {{3.0f, 0}});
  currency->SetValEventless(10);
  EXPECT_TRUE(power->MaxLevelReached());
  EXPECT_EQ(power->NextLevelPrice(), -1);
  power->Upgrade();
  EXPECT_EQ(power->CurrentLevelIndex(), 0);
  EXPECT_EQ(power->CurrentLevelValue(), 3.0f);
}

TEST_F(Upgrades, ResetValueReturnsToTheStartSilently) {
  power->SetCurrentLevelIndex(2);
  power->ResetValue();
  EXPECT_EQ(power->CurrentLevelIndex(), 0);
  EXPECT_TRUE(calls.empty());
}

TEST_F(Upgrades, BrokenDataNeverReadsOutsideTheTable) {
  // Reads are held to the table: index 9 gives the last entry (2.0) and index -3 the first (1.0).
  power->SetCurrentLevelIndex(9);
  EXPECT_EQ(power->CurrentLevelValue(), 2.0f);
  EXPECT_EQ(power->NextLevelPrice(), -1);
  power->SetCurrentLevelIndex(-3);
  EXPECT_EQ(power->CurrentLevelValue(), 1.0f);

  // With no entries there is nothing to clamp to, so the value falls back to 0 and the table
  // counts as being at its top, which also stops Upgrade.
  power->SetUp(currency, {});
  power->SetCurrentLevelIndex(0);
  EXPECT_TRUE(power->MaxLevelReached());
  EXPECT_EQ(power->CurrentLevelValue(), 0.0f);
  power->Upgrade();
  EXPECT_EQ(power->CurrentLevelIndex(), 0);

  // The second level costs 0, so it is the absent currency and not the price that blocks this
  // purchase. The one error names the asset.
  power->SetUp(nullptr, {{1.0f, 0}, {2.0f, 0}});
  engine::LogCapture log;
  power->Upgrade();
  EXPECT_EQ(power->CurrentLevelIndex(), 0);
  ASSERT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
  EXPECT_NE(log.texts(engine::LogLevel::Error)[0].find("'Power'"), std::string::npos);
}

TEST_F(Upgrades, ReferenceNotifiesAroundEveryWrite) {
  auto* ref = Add<FloatUpgradeReference>("FloatUpgradeRef");
  auto* other = Add<FloatUpgradeSystem>("Multiplier");
  EXPECT_EQ(ref->thisRef(), nullptr);
  std::vector<std::string> seen;
  // The two callbacks read the reference while it is being written: the first still sees the old
  // system, the second already sees the new one.
  ref->onBeforeValueChanged.Add(engine::Delegate<>::Function(
      [&] { seen.push_back(std::string("before:") + (ref->thisRef() ? ref->thisRef()->name() : "none")); }));
  ref->onValueChanged.Add(engine::Delegate<>::Function(
      [&] { seen.push_back(std::string("after:") + (ref->thisRef() ? ref->thisRef()->name() : "none")); }));

  ref->setThisRef(power);
  ref->setThisRef(power);  // the same system again still notifies
  ref->setThisRef(other);
  EXPECT_EQ(seen, (std::vector<std::string>{"before:none", "after:Power", "before:Power", "after:Power", "before:Power",
                                            "after:Multiplier"}));
}

TEST_F(Upgrades, StoredFieldsReadFromContent) {
  FloatUpgradeSystem fresh;
  engine::DataErrors errors("Power.json");
  engine::RuntimeAssetResolver resolver;
  engine::ReadOptions options;
  options.resolver = &resolver;
  // The two names must match the fixture's Currency and UpgradeSaved assets, because the resolver
  // finds them by name.
  auto json = engine::Json::parse(R"({"_currencyVariable":"Currency","_currentLevel":1,
      "_upgradeValues":[{"value":1,"price":0},{"value":1.25,"price":40}],"_onSave":"UpgradeSaved"})");
  ASSERT_TRUE(engine::ReadFields(fresh, json, errors, "$", options)) << errors.ToString();
  EXPECT_EQ(fresh.CurrentLevelIndex(), 1);
  EXPECT_EQ(fresh.CurrentLevelValue(), 1.25f);
  EXPECT_EQ(fresh.CurrentLevelPrice(), 40);
  ASSERT_EQ(fresh.LevelCount(), 2);

  // The content starts at level 1, the top of its two levels, so the index goes back to 0 to make
  // a purchase possible.
  fresh.ResetValue();
  currency->SetValEventless(40);
  calls.clear();
  fresh.Upgrade();  // the currency and the save notification came from the content
  EXPECT_EQ(currency->Value(), 0);
  // There is no "power" entry because the recorder hangs on the fixture's system and not on fresh.
  EXPECT_EQ(calls, (std::vector<std::string>{"currency", "save"}));
}

}  // namespace
