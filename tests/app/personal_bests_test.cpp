// Personal bests on the game's own content: what a finished flight leaves in the save, when a
// record is beaten, and stored flights that no longer fit the content.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Pilot.h"
#include "app/PilotSceneLookup.h"
#include "app/SimulateFlight.h"
#include "app/SimulateGame.h"
#include "engine/Engine.h"
#include "engine/core/MediaDirectory.h"
#include "engine/data/AssetDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/Scripts/Gameplay/LevelsManager.h"
#include "game/Scripts/Gameplay/PersonalBests.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Core/ReactiveVariables/StringVariable.h"

namespace {

using nlohmann::json;
using Orvane::Systems::Core::ReactiveVariables::BoolVariable;
using Orvane::Systems::Core::ReactiveVariables::FloatVariable;
using Orvane::Systems::Core::ReactiveVariables::IntVariable;
using Orvane::Systems::Core::ReactiveVariables::StringVariable;
using Orvane::Thudder::Scripts::Events::EventManager;

const std::filesystem::path kContent = std::filesystem::path(THUDDER_SOURCE_DIR) / "content";

// Presses the button of the shown scene object `name`; false when none is shown.
bool Press(engine::Runtime& rt, const char* name) {
  engine::GameObject* shown = thudder::FindActive(rt, name);
  engine::Button* button = shown ? shown->GetComponentInChildren<engine::Button>() : nullptr;
  if (button) button->Press();
  return button;
}

// The game's content booted on a data directory, up to the first level's spawn.
class Game {
 public:
  explicit Game(const std::filesystem::path& dataDir) : _db(kContent) {
    engine::Random::InitState(5);
    engine::Canvas::SetScreenSize({1080, 1920});
    engine::PersistentData::SetOverride(dataDir.string());
    engine::MediaDirectory::Set(kContent);
    _db.Load(_rt);
    bests = _rt.FindAsset<PersonalBests>("PersonalBests");
    for (int f = 0; f < 120 && !(bests && bests->levels()->currentLevelGO()); ++f) Frame();
  }
  ~Game() {
    _rt.Quit();
    EventManager::ClearAll();
  }
  void Frame() { _rt.Frame(1.0 / 60); }
  engine::Runtime& runtime() { return _rt; }
  template <class T>
  T* Find(const char* name) {
    return _rt.FindAsset<T>(name);
  }
  json Stored() { return json::parse(Find<StringVariable>("BestFlights")->Value(), nullptr, false); }

  PersonalBests* bests = nullptr;

 private:
  engine::Runtime _rt;
  engine::AssetDatabase _db;
};

class PersonalBestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("thudder-bests-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // A save holding only these bests.
  void WriteBests(const json& bests) {
    const json variable = {{"defaultValue", ""}, {"val", bests.dump()}};
    std::ofstream(dir / "data.pv") << json{{"BestFlights", variable.dump()}}.dump();
  }
  std::filesystem::path dir;
};

// A first flight is a record: its distance, score and a flight id that replays it, saved at
// once; "NEW BEST!" shows and the initial screen's text names it. The next start hides it.
TEST_F(PersonalBestsTest, FirstFlightIsKeptWithAReplayableId) {
  std::string flight;
  {
    Game game(dir);
    ASSERT_NE(game.bests, nullptr);
    EXPECT_FALSE(game.bests->CurrentRecord());
    EXPECT_FALSE(game.Find<BoolVariable>("HasBestFlight")->Value());
    thudder::Pilot pilot({3, "", 1});
    for (int f = 0; f < 60 * 60 * 5 && pilot.reports().empty() && !pilot.failed(); ++f) {
      game.Frame();
      pilot.Step(game.runtime(), 1.0 / 60);
    }
    ASSERT_EQ(pilot.reports().size(), 1u) << pilot.failure();
    const thudder::LevelReport& report = pilot.reports()[0];
    auto record = game.bests->CurrentRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->distance, report.distance);
    EXPECT_EQ(record->score, report.score);
    EXPECT_TRUE(game.Find<BoolVariable>("NewBest")->Value());
    EXPECT_TRUE(game.Find<BoolVariable>("HasBestFlight")->Value());
    EXPECT_EQ(game.Find<StringVariable>("BestFlightText")->Value(),
              "Best " + std::to_string(report.distance) + " m  Score " + std::to_string(report.score));
    flight = record->flight;
    EXPECT_EQ(flight.substr(0, 2 + report.zone.size() + 1), "1:" + report.zone + ":");
    game.bests->RequestWatch();
    EXPECT_EQ(game.bests->TakeWatchRequest(), flight);
    EXPECT_EQ(game.bests->TakeWatchRequest(), "");
    // "Save clip" on the finish screen asks for the flight just flown, once.
    for (int f = 0; f < 120 && !thudder::FindActive(game.runtime(), "SaveClipButton"); ++f) game.Frame();
    ASSERT_TRUE(Press(game.runtime(), "SaveClipButton"));
    auto clip = game.bests->TakeClipRequest();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->id, flight);
    EXPECT_EQ(clip->distance, report.distance);
    EXPECT_FALSE(game.bests->TakeClipRequest());
    EventManager::Raise(LevelBegin_Event{});
    EXPECT_FALSE(game.Find<BoolVariable>("NewBest")->Value());
  }
  // Saved at the record, before any continue: a new run finds it.
  {
    Game again(dir);
    auto record = again.bests->CurrentRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->flight, flight);
    // "Watch best" on the initial screen asks for that flight.
    for (int f = 0; f < 120 && !thudder::FindActive(again.runtime(), "WatchBestButton"); ++f) again.Frame();
    ASSERT_TRUE(Press(again.runtime(), "WatchBestButton"));
    EXPECT_EQ(again.bests->TakeWatchRequest(), flight);
  }
  // The id is one `simulate --replay` plays.
  thudder::FlightSpec planned;
  std::string error;
  ASSERT_TRUE(thudder::ParseFlightId(flight, planned, error)) << error;
  thudder::SimulateGame sim;
  ASSERT_TRUE(sim.Load(kContent, error)) << error;
  const thudder::FlightResult replayed = thudder::PlayFlight(sim, planned);
  EXPECT_TRUE(replayed.ok) << replayed.failure;
  EXPECT_EQ(replayed.zone, planned.zone);
}

// Distance and score are beaten each on their own; the flight follows the distance.
TEST_F(PersonalBestsTest, ARecordIsBeatenByAFartherFlightOrAHigherScore) {
  struct Case {
    int32_t distance, score;
    bool newBest;
    int32_t keptDistance, keptScore;
    bool flightReplaced;
  };
  const Case cases[] = {
      {100, 200, false, 100, 200, false},  // a tie is no record
      {90, 150, false, 100, 200, false},   // worse in both
      {101, 150, true, 101, 200, true},    // farther only
      {90, 201, true, 100, 201, false},    // higher score only
      {150, 300, true, 150, 300, true},    // both
  };
  for (const Case& c : cases) {
    WriteBests({{"Level1",
                 {{"distance", 100},
                  {"score", 200},
                  {"level", 1},
                  {"zone", "G"},
                  {"seed", 9},
                  {"power", 0},
                  {"multiplier", 0}}}});
    Game game(dir);
    EventManager::Raise(LevelBegin_Event{});
    game.Find<IntVariable>("CurrentDistance")->SetValue(c.distance);
    game.Find<FloatVariable>("Score")->SetValue(static_cast<float>(c.score));
    EventManager::Raise(LevelEnded_Event{});
    const std::string where = std::to_string(c.distance) + " m, score " + std::to_string(c.score);
    EXPECT_EQ(game.Find<BoolVariable>("NewBest")->Value(), c.newBest) << where;
    const json entry = game.Stored()["Level1"];
    EXPECT_EQ(entry["distance"], c.keptDistance) << where;
    EXPECT_EQ(entry["score"], c.keptScore) << where;
    // No tap was seen: a new farthest flight has no id to keep.
    EXPECT_EQ(!entry.contains("seed"), c.flightReplaced) << where;
  }
}

// A stored flight that the content can no longer replay is dropped with a warning naming the
// level; its distance and score stay.
TEST_F(PersonalBestsTest, AFlightTheContentNoLongerReplaysIsDropped) {
  struct Case {
    const char* what;
    json change;
    const char* reason;
  };
  const Case cases[] = {
      {"zone", {{"zone", "Purple"}}, "zone \"Purple\" is no longer on the level's power meter"},
      {"power", {{"power", 40}}, "power upgrade level 41 is not in the table"},
      {"level", {{"level", 3}}, "its level is now number 1 of the list, not 3"},
  };
  for (const Case& c : cases) {
    json entry = {{"distance", 100}, {"score", 200}, {"level", 1},     {"zone", "G"},
                  {"seed", 9},       {"power", 0},   {"multiplier", 0}};
    entry.update(c.change);
    WriteBests({{"Level1", entry}});
    engine::LogCapture log;
    Game game(dir);
    const std::vector<std::string> warnings = log.texts(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << c.what;
    EXPECT_NE(warnings[0].find("best flight of Level1"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
    auto record = game.bests->CurrentRecord();
    ASSERT_TRUE(record) << c.what;
    EXPECT_EQ(record->distance, 100);
    EXPECT_EQ(record->score, 200);
    EXPECT_EQ(record->flight, "") << c.what;
    EXPECT_FALSE(game.Find<BoolVariable>("HasBestFlight")->Value());
    game.bests->RequestWatch();
    EXPECT_EQ(game.bests->TakeWatchRequest(), "");
  }
}

// Bests that are not a JSON object are reported and give way to the next record.
TEST_F(PersonalBestsTest, UnreadableBestsAreReportedAndReplaced) {
  const json variable = {{"defaultValue", ""}, {"val", "[1,2"}};
  std::ofstream(dir / "data.pv") << json{{"BestFlights", variable.dump()}}.dump();
  engine::LogCapture log;
  Game game(dir);
  const std::vector<std::string> warnings = log.texts(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("not a JSON object"), std::string::npos) << warnings[0];
  game.Find<IntVariable>("CurrentDistance")->SetValue(12);
  EventManager::Raise(LevelEnded_Event{});
  EXPECT_EQ(game.Stored()["Level1"]["distance"], 12);
}

}  // namespace
