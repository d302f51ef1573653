// The game's own content validates clean, and the level-data checks name what they find.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentSource.h"
#include "engine/data/Validation.h"

namespace {

std::vector<std::string> Faults(engine::AssetDatabase& db) {
  std::vector<std::string> out;
  for (auto& f : engine::Validate(db).faults) out.push_back(f.ToString());
  return out;
}

TEST(GameContent, RepositoryContentValidatesClean) {
  engine::AssetDatabase db(std::filesystem::path(THUDDER_SOURCE_DIR) / "content");
  EXPECT_EQ(Faults(db), std::vector<std::string>{});
}

// A tag that differs from one the game compares against only in case or blanks never matches;
// tags the game does not compare are the designer's own and pass.
TEST(LevelDataChecks, MisspeltTagsAreNamedWhereTheyAreDefined) {
  engine::AssetDatabase db(engine::ContentSource::Memory({{"scene.json", R"({"objects": [
    {"name": "Bone", "tag": "player", "components": [{"type": "BoxCollider"}]},
    {"name": "Trigger", "tag": " Balls", "components": [{"type": "SphereCollider"}]},
    {"name": "Crate", "tag": "Obstacle", "components": [{"type": "BoxCollider"}]},
    {"name": "Tree", "tag": "Scenery", "components": [{"type": "BoxCollider"}]}
  ]})"}}));
  auto faults = Faults(db);
  ASSERT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find("scene.json: $.objects[0]"), std::string::npos) << faults[0];
  EXPECT_NE(faults[0].find("tag \"player\" of 'Bone' is not spelled as the game compares it: \"Player\""),
            std::string::npos)
      << faults[0];
  EXPECT_NE(faults[1].find("\"Balls\""), std::string::npos) << faults[1];
}

// An empty field that both the central reference table and the type's own check could name is
// one fault, not two: with every field left out, no field is named twice for one object.
TEST(LevelDataChecks, EachEmptyReferenceIsOneFault) {
  const char* components[] = {"PowerMeter",           "BullyKick",       "UITapToKick",     "PlayerKickReceiver",
                              "PlayerImpactReceiver", "DistanceChecker", "UIUpgradeSystem", "UIHandler",
                              "RagDollSpawner",       "OnHitParticle",   "FlyTextHandler",  "UILevelNumberDisplay",
                              "CameraManager",        "HitVideoPlayer"};
  const char* assets[] = {"LevelsManager", "ScoreManager", "CurrencyManager", "LevelUpgradesRefsManager"};
  std::string scene = R"({"objects": [)";
  for (const char* c : components)
    scene += std::string(scene.back() == '[' ? "" : ",") + R"({"name": "O", "components": [{"type": ")" + c + R"("}]})";
  scene += "]}";
  std::string list = R"({"assets": [)";
  for (const char* a : assets)
    list += std::string(list.back() == '[' ? "" : ",") + R"({"type": ")" + a + R"(", "name": ")" + a + R"("})";
  list += "]}";
  engine::AssetDatabase db(engine::ContentSource::Memory({{"scene.json", scene}, {"assets/a.json", list}}));
  std::map<std::pair<std::string, std::string>, int> named;  // (where, field) -> faults naming it
  const std::regex field("\\b_[A-Za-z]+");
  for (const std::string& f : Faults(db)) {
    const std::string where = f.substr(0, f.find(": ", f.find('$')));
    for (auto it = std::sregex_iterator(f.begin(), f.end(), field); it != std::sregex_iterator(); ++it)
      if (++named[{where, it->str()}] > 1) ADD_FAILURE() << it->str() << " named twice at " << where << ": " << f;
  }
  EXPECT_GT(named.size(), 20u);  // the checks did run on these objects
}

// The meter's zones lie side by side in 0-360; an uncovered angle between two zones, a zone
// outside the form or an empty zone is named.
TEST(LevelDataChecks, MeterZonesCoverTheirSwingWithoutGaps) {
  struct Case {
    const char* zones;
    std::vector<std::string> expected;
  } cases[] = {
      {R"([{"level": "DR", "range": {"x": 10, "y": 30}}, {"level": "G", "range": {"x": 30, "y": 40}}])", {}},
      {R"([{"level": "G", "range": {"x": 30, "y": 40}}, {"level": "DR", "range": {"x": 10, "y": 25}}])",
       {"no zone covers 25-30 between \"DR\" and \"G\""}},
      {R"([{"level": "DR", "range": {"x": 350, "y": 370}}])", {"_powerLevels[0].range 350-370 leaves the 0-360 form"}},
      {R"([{"level": "DR", "range": {"x": 20, "y": 20}}])", {"_powerLevels[0].range is empty"}},
      {"[]", {"_powerLevels is empty"}},
  };
  for (const Case& c : cases) {
    engine::AssetDatabase db(engine::ContentSource::Memory({{"scene.json", std::string(R"({"objects": [
      {"name": "Pointer", "id": "p"},
      {"name": "Meter", "components": [{"type": "PowerMeter", "fields": {"_pointer": "p", "_powerLevels": )") +
                                                                               c.zones + "}}]}]}"}}));
    std::vector<std::string> zoneFaults;
    for (const std::string& f : Faults(db))
      if (f.find("_powerLevels") != std::string::npos) zoneFaults.push_back(f);
    ASSERT_EQ(zoneFaults.size(), c.expected.size()) << c.zones << ::testing::PrintToString(zoneFaults);
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NE(zoneFaults[i].find(c.expected[i]), std::string::npos) << zoneFaults[i];
  }
}

// A hit-video player needs entries, and each entry at least one clip.
TEST(LevelDataChecks, HitVideoListsAreNotEmpty) {
  struct Case {
    const char* videos;
    const char* expected;
  } cases[] = {{"[]", "_videos is empty"}, {R"([{"bodyPart": "Head", "video": []}])", "has no clip"}};
  for (const Case& c : cases) {
    engine::AssetDatabase db(engine::ContentSource::Memory({{"scene.json", std::string(R"({"objects": [
      {"name": "Videos", "components": [{"type": "HitVideoPlayer", "fields": {"_videos": )") +
                                                                               c.videos + "}}]}]}"}}));
    std::vector<std::string> found;
    for (const std::string& f : Faults(db))
      if (f.find("_videos is empty") != std::string::npos || f.find("has no clip") != std::string::npos)
        found.push_back(f);
    ASSERT_EQ(found.size(), 1u) << c.videos << ::testing::PrintToString(found);
    EXPECT_NE(found[0].find(c.expected), std::string::npos) << found[0];
  }
}

}  // namespace
