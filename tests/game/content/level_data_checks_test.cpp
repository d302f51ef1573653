// The game's own content validates clean, and the level-data checks name what they find.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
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
            std::string::npos) << faults[0];
  EXPECT_NE(faults[1].find("\"Balls\""), std::string::npos) << faults[1];
}

}  // namespace
