// The game's own content played headless by the pilot, from an empty data directory.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Pilot.h"
#include "engine/Engine.h"
#include "engine/core/MediaDirectory.h"
#include "engine/data/AssetDatabase.h"
#include "engine/ui/Canvas.h"
#include "game/Scripts/Gameplay/RichTextFeedback.h"
#include "game/Scripts/Utils/TextFeedback.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/UI/UIState.h"
#include "game/Systems/UI/UISystem.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(THUDDER_SOURCE_DIR) / "content";

struct PlayResult {
  std::vector<thudder::LevelReport> reports;
  std::vector<std::string> screens;  // the UI states, in the order they became current
  std::vector<std::string> errors;
  bool done = false;
  std::string failure;
  int textsLeft = 0;  // floating score and remark texts still alive when the pilot is done
};

// Plays `levels` levels with the pilot (fixed step, no wall clock) in a fresh runtime.
PlayResult Play(const std::filesystem::path& dataDir, int levels, uint64_t seed = 7, const std::string& zone = "") {
  PlayResult run;
  engine::LogCapture log;
  {
    engine::Runtime rt;
    engine::Random::InitState(seed);
    engine::Canvas::SetScreenSize({1080, 1920});
    engine::PersistentData::SetOverride(dataDir.string());
    engine::MediaDirectory::Set(kContent);
    engine::AssetDatabase db(kContent);
    db.Load(rt);
    auto* ui = rt.FindAsset<Orvane::Systems::UI::UISystem>("UISystem");
    if (ui)
      ui->onStateChanged.Add(engine::Delegate<Orvane::Systems::UI::UIState*>::Function(
          [&](Orvane::Systems::UI::UIState* s) { run.screens.push_back(s ? s->name() : "-"); }));
    thudder::Pilot pilot({seed, zone, levels});
    for (int frame = 0; frame < 60 * 60 * 20 && !pilot.done() && !pilot.failed(); ++frame) {
      rt.Frame(1.0 / 60);
      pilot.Step(rt, 1.0 / 60);
    }
    run.reports = pilot.reports();
    run.done = pilot.done();
    for (const auto& scene : rt.scenes())
      for (engine::GameObject* root : scene->rootObjects())
        run.textsLeft += static_cast<int>(
            root->GetComponentsInChildren<ov_thudder::Scripts::Gameplay::RichTextFeedback>(true).size() +
            root->GetComponentsInChildren<ov_thudder::Scripts::Utils::TextFeedback>(true).size());
    run.failure = pilot.failure();
    rt.Quit();
  }
  Orvane::Thudder::Scripts::Events::EventManager::ClearAll();
  run.errors = log.texts(engine::LogLevel::Error);
  return run;
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Autoplay : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("thudder-autoplay-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

// Three levels from nothing: each ends with its distance and score shown, the currency is the
// sum of the scores less what was spent, the level advances only after 0.95, and the save holds
// what a second run resumes from.
TEST_F(Autoplay, ThreeLevelsFromAnEmptyDataDirectoryThenResume) {
  PlayResult first = Play(dir, 3);
  ASSERT_TRUE(first.done) << first.failure;
  ASSERT_EQ(first.reports.size(), 3u);
  EXPECT_EQ(first.errors, std::vector<std::string>{});
  int level = 1;
  int32_t earned = 0;
  for (const auto& r : first.reports) {
    EXPECT_EQ(r.level, level) << thudder::FormatReport(r);
    EXPECT_GT(r.distance, 0) << thudder::FormatReport(r);
    earned += r.score;
    if (r.progression >= 0.95f) ++level;
  }
  // Purchases only lower the currency, and each is paid from what was earned.
  const thudder::LevelReport& last = first.reports.back();
  EXPECT_LE(last.currency, earned);
  EXPECT_GE(last.currency, 0);
  // Every hit floated a score text; each removes itself when its animation ends, long before
  // the next level.
  ASSERT_GT(earned, 0);
  EXPECT_EQ(first.textsLeft, 0);

  // Level cycle as the screens show it: initial, then gameplay, finish and upgrades per level.
  ASSERT_GE(first.screens.size(), 7u);
  EXPECT_EQ(first.screens[0], "Initial");
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(first.screens[1 + 3 * i], "Gameplay") << i;
    EXPECT_EQ(first.screens[2 + 3 * i], "Finish") << i;
    EXPECT_EQ(first.screens[3 + 3 * i], "Upgrades") << i;
  }

  const std::string save = ReadFile(dir / "data.pv");
  for (const char* key : {"\"CurrentLevel\"", "\"Currency\"", "\"KickPowerBasic\"", "\"ScoreMultiplierBasic\"",
                          "\"SoundOn\"", "\"MusicOn\"", "\"VibrationOn\""})
    EXPECT_NE(save.find(key), std::string::npos) << key << " in " << save;

  // The next run starts where the save left off: the level reached, and the currency of the
  // last report less what the shopping after it spent.
  PlayResult second = Play(dir, 1);
  ASSERT_TRUE(second.done) << second.failure;
  ASSERT_EQ(second.reports.size(), 1u);
  const int resumedLevel = level;
  EXPECT_EQ(second.reports[0].level, resumedLevel);
  EXPECT_GE(second.reports[0].currency, second.reports[0].score);
}

// The same seed plays the same game.
TEST_F(Autoplay, SameSeedSameLines) {
  PlayResult a = Play(dir / "a", 2, 11);
  PlayResult b = Play(dir / "b", 2, 11);
  ASSERT_EQ(a.reports.size(), 2u);
  ASSERT_EQ(b.reports.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(thudder::FormatReport(a.reports[i]), thudder::FormatReport(b.reports[i]));
}

// Aimed at the best zone, the first level is reached to its end; aimed at the weakest, the
// body falls clearly short.
TEST_F(Autoplay, ZoneGReachesTheEndOfLevelOneAndZoneDrFallsShort) {
  PlayResult g = Play(dir / "g", 1, 3, "G");
  PlayResult dr = Play(dir / "dr", 1, 3, "DR");
  ASSERT_EQ(g.reports.size(), 1u) << g.failure;
  ASSERT_EQ(dr.reports.size(), 1u) << dr.failure;
  EXPECT_EQ(g.reports[0].zone, "G");
  EXPECT_FLOAT_EQ(g.reports[0].multiplier, 5.5f);
  EXPECT_GE(g.reports[0].progression, 0.95f);
  EXPECT_EQ(dr.reports[0].zone, "DR");
  EXPECT_LT(dr.reports[0].progression, 0.6f);
}

// A corrupt save starts a new game with a clear line and writes a whole save again.
TEST_F(Autoplay, CorruptSaveStartsANewGame) {
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "data.pv") << "{not json"; }
  engine::LogCapture log;
  PlayResult run = Play(dir, 1);
  ASSERT_TRUE(run.done) << run.failure;
  EXPECT_EQ(run.reports[0].level, 1);
  EXPECT_NE(ReadFile(dir / "data.pv").find("\"CurrentLevel\""), std::string::npos);
}

}  // namespace
