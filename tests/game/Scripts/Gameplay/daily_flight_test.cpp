// The daily flight on the game's own content: the day decides the level, the flight has its
// own best, and the campaign is as it was afterwards.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/Engine.h"
#include "engine/core/MediaDirectory.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/FieldJson.h"
#include "engine/ui/Canvas.h"
#include "game/Scripts/Gameplay/DailyFlight.h"
#include "game/Scripts/Gameplay/FloatUpgradeReference.h"
#include "game/Scripts/Gameplay/LevelsManager.h"
#include "game/Scripts/Gameplay/PersonalBests.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Core/ReactiveVariables/StringVariable.h"
#include "game/Systems/Input/CustomInput.h"
#include "game/Systems/UI/UIState.h"
#include "game/Systems/UI/UISystem.h"

namespace {

using Orvane::Systems::Core::ReactiveVariables::BoolVariable;
using Orvane::Systems::Core::ReactiveVariables::FloatVariable;
using Orvane::Systems::Core::ReactiveVariables::IntVariable;
using Orvane::Systems::Core::ReactiveVariables::StringVariable;
using Orvane::Thudder::Scripts::Events::EventManager;
using Orvane::Thudder::Scripts::Events::FloatUpgradeReference;

const std::filesystem::path kContent = std::filesystem::path(THUDDER_SOURCE_DIR) / "content";

class DailyFlightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("thudder-daily-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    DailyFlight::SetToday("2027-01-04");
    engine::Random::InitState(5);
    engine::Canvas::SetScreenSize({1080, 1920});
    engine::PersistentData::SetOverride(dir.string());
    engine::MediaDirectory::Set(kContent);
    db = std::make_unique<engine::AssetDatabase>(kContent);
    db->Load(rt);
    daily = rt.FindAsset<DailyFlight>("DailyFlight");
    levels = rt.FindAsset<LevelsManager>("LevelsManager");
    ASSERT_TRUE(daily && levels);
    for (int f = 0; f < 120 && !levels->currentLevelGO(); ++f) Frame();
    ASSERT_NE(levels->currentLevelGO(), nullptr);
  }
  void TearDown() override {
    rt.Quit();
    db.reset();
    EventManager::ClearAll();
    DailyFlight::SetToday(std::nullopt);
    std::filesystem::remove_all(dir);
  }
  void Frame() { rt.Frame(1.0 / 60); }
  template <class T>
  T* Find(const char* name) {
    return rt.FindAsset<T>(name);
  }
  std::string Screen() {
    auto* ui = Find<Orvane::Systems::UI::UISystem>("UISystem");
    return ui && ui->CurrentState ? ui->CurrentState->name() : "";
  }

  std::filesystem::path dir;
  engine::Runtime rt;
  std::unique_ptr<engine::AssetDatabase> db;
  DailyFlight* daily = nullptr;
  LevelsManager* levels = nullptr;
};

// The seed is the date's alone: the same day gives the same level on every run, and a month
// of days visits every level of the list.
TEST(DailySeed, TheDateAloneDecides) {
  EXPECT_EQ(DailyFlight::SeedOf("2027-01-04"), DailyFlight::SeedOf("2027-01-04"));
  EXPECT_NE(DailyFlight::SeedOf("2027-01-04"), DailyFlight::SeedOf("2027-01-05"));
  std::set<uint64_t> levels;
  for (int day = 1; day <= 31; ++day) levels.insert(DailyFlight::SeedOf(fmt::format("2027-03-{:02}", day)) % 3);
  EXPECT_EQ(levels.size(), 3u);
  DailyFlight::SetToday(std::nullopt);
  const std::string today = DailyFlight::Today();
  ASSERT_EQ(today.size(), 10u);
  EXPECT_EQ(today[4], '-');
  EXPECT_EQ(today[7], '-');
}

// A whole daily flight: the day's level in place of the campaign's, flown with the campaign's
// upgrades, its best kept apart without a flight id, no currency earned; continue brings the
// campaign's level back at the same index, even after a flight that got all the way.
TEST_F(DailyFlightTest, ADailyFlightLeavesTheCampaignAsItWas) {
  auto* current = Find<IntVariable>("CurrentLevel");
  auto* currency = Find<IntVariable>("Currency");
  const int32_t campaignLevel = current->Value();
  const int32_t coins = currency->Value();
  auto* power = Find<FloatUpgradeReference>("PowerUpgradeRef");
  const auto* campaignPower = power->thisRef();
  const std::string dayTemplate =
      levels->levels()[DailyFlight::SeedOf("2027-01-04") % levels->levels().size()].obj.name();

  daily->Begin();
  ASSERT_TRUE(daily->active());
  EXPECT_TRUE(Find<BoolVariable>("DailyFlightOn")->Value());
  ASSERT_NE(levels->currentLevelGO(), nullptr);
  EXPECT_EQ(levels->currentLevelGO()->name().rfind(dayTemplate, 0), 0u) << levels->currentLevelGO()->name();
  daily->Begin();  // a second press while it is flown changes nothing
  EXPECT_EQ(power->thisRef(), campaignPower);
  for (int f = 0; f < 60 && Screen() != "Gameplay"; ++f) Frame();
  EXPECT_EQ(Screen(), "Gameplay");

  // The tap, then the flight to its end.
  for (int f = 0; f < 60; ++f) Frame();
  Find<CustomInput>("TapInput")->onPointerDown.Fire();
  for (int f = 0; f < 60 * 60 && Screen() != "Finish"; ++f) Frame();
  ASSERT_EQ(Screen(), "Finish");
  EXPECT_EQ(currency->Value(), coins);
  auto* bests = Find<PersonalBests>("PersonalBests");
  auto record = bests->RecordOf("Daily 2027-01-04");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->distance, Find<IntVariable>("CurrentDistance")->Value());
  EXPECT_EQ(record->flight, "");
  EXPECT_TRUE(Find<BoolVariable>("NewBest")->Value());
  EXPECT_FALSE(bests->RecordOf(levels->levels()[static_cast<size_t>(campaignLevel)].obj.name()));

  Find<FloatVariable>("PlayerProgression")->SetValue(1.0f);
  EventManager::Raise(LevelDestroyed_Event{});
  EXPECT_FALSE(daily->active());
  EXPECT_FALSE(Find<BoolVariable>("DailyFlightOn")->Value());
  EXPECT_EQ(current->Value(), campaignLevel);
  EXPECT_EQ(Find<StringVariable>("DailyBestText")->Value(), "Today's best " + std::to_string(record->distance) + " m");
  // A new day keeps only its own daily record.
  DailyFlight::SetToday("2027-01-05");
  daily->Begin();
  Find<IntVariable>("CurrentDistance")->SetValue(3);
  EventManager::Raise(LevelEnded_Event{});
  EXPECT_FALSE(bests->RecordOf("Daily 2027-01-04"));
  EXPECT_TRUE(bests->RecordOf("Daily 2027-01-05"));
}

// A day whose level cannot be built (here its entry names no template) leaves the campaign's
// level where it is, and says why.
TEST_F(DailyFlightTest, ADayWhoseLevelCannotBeBuiltLeavesTheCampaignLevel) {
  // The day's entry of the list, rewritten to name no template, read as an asset file reads it.
  struct Names : engine::ReferenceResolver {
    engine::AssetDatabase* db = nullptr;
    engine::DataAsset* FindAsset(std::string_view name) const override { return db->FindAsset(name); }
    const engine::Template* FindTemplate(std::string_view name) const override { return db->FindTemplate(name); }
    const engine::Template* MissingTemplate(std::string_view name, const std::string& fault) const override {
      return db->MissingTemplate(std::string(name), fault);
    }
  } names;
  names.db = db.get();
  const size_t day = DailyFlight::SeedOf("2027-01-04") % levels->levels().size();
  engine::Json fields = engine::WriteFields(*levels);
  fields["_levels"][day]["obj"] = "Nowhere";
  engine::DataErrors errors("assets/gameplay/managers.json"), missing("assets/gameplay/managers.json");
  engine::ReadOptions options;
  options.resolver = &names;
  options.missingTemplates = &missing;
  ASSERT_TRUE(engine::ReadFields(*levels, engine::Json{{"_levels", fields["_levels"]}}, errors, "$", options))
      << errors.ToString();
  ASSERT_EQ(missing.size(), 1u);

  engine::GameObject* campaign = levels->currentLevelGO();
  engine::LogCapture log;
  daily->Begin();
  EXPECT_FALSE(daily->active());
  EXPECT_FALSE(Find<BoolVariable>("DailyFlightOn")->Value());
  EXPECT_EQ(levels->currentLevelGO(), campaign);
  EXPECT_TRUE(log.Contains("the extra level cannot be built (assets/gameplay/managers.json: $._levels[" +
                           std::to_string(day) + "].obj: no template named \"Nowhere\"); the current level stays"))
      << fmt::format("{}", fmt::join(log.texts(), "\n"));
}

}  // namespace
