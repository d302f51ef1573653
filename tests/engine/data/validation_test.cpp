#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data_test_types.h"
#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/Validation.h"

// Markers must carry a label: an example of a check added by the code that defines a type.
ENGINE_REGISTER_TYPE_CHECK(datatest::Marker, [](datatest::Marker& m, engine::ContentCheckContext& ctx) {
  if (m.label.empty()) ctx.Fault(&m, "a marker needs a label");
})

namespace {

const std::filesystem::path kData = THUDDER_TEST_DATA;

TEST(ValidationTest, TheSampleContentIsClean) {
  std::ostringstream out, err;
  EXPECT_EQ(engine::RunValidation(kData / "content-sample", out, err), 0) << out.str();
  EXPECT_EQ(out.str(), "validate: clean (4 files read: 6 assets, 1 template, 4 scene objects)\n");
  EXPECT_EQ(err.str(), "");
}

TEST(ValidationTest, TheGamesContentAndTheUiSampleAreClean) {
  for (const std::filesystem::path& dir :
       {std::filesystem::path(THUDDER_SOURCE_DIR) / "content", kData / "ui-sample"}) {
    SCOPED_TRACE(dir.string());
    std::ostringstream out, err;
    EXPECT_EQ(engine::RunValidation(dir, out, err), 0) << out.str();
    EXPECT_EQ(out.str().rfind("validate: clean (", 0), 0u) << out.str();
    EXPECT_EQ(out.str().find('\n'), out.str().size() - 1) << out.str();  // the summary alone
  }
}

TEST(ValidationTest, TheBrokenCopyListsEveryFaultWithFileAndPath) {
  std::ostringstream out, err;
  EXPECT_EQ(engine::RunValidation(kData / "content-broken", out, err), 1);
  const char* expected[] = {
      "assets/events/lifecycle.json: $.assets[1].name: duplicate asset name \"SceneCreated\" (first defined in "
      "assets/events/lifecycle.json at $.assets[0])",
      "assets/events/truncated.json: $: malformed JSON: parse error at line 2, column 0",
      "assets/variables.json: $.assets[2].type: unknown type \"FloatVariabel\" (expected a registered data asset type; "
      "did you mean \"FloatVariable\"?)",
      "assets/variables.json: $.assets[0].fields.val: expected int, found the string \"lots\"",
      "assets/variables.json: $.assets[1].fields.vall: unknown field \"vall\"; expected one of: defaultValue, val",
      "templates/ui/CurrencyLabel.json: $.components[1].fields._variable: asset \"Currency\" is left out: its file "
      "assets/variables.json has faults",
      "templates/ui/Nested.json: $.children[0].template: templates nest in a cycle: Nested -> Nested",
      "scene.json: $.objects[0].children[0].template: template \"CurrencyLabel\" has faults (see "
      "templates/ui/CurrencyLabel.json)",
      "scene.json: $.objects[0].children[1].components[0].fields.maxValue: expected float, found the string \"one\"",
      "scene.json: $.objects[1].components[0].fields.assetList[1]: no asset named \"Missing\"",
  };
  std::string text = out.str();
  text.insert(text.begin(), '\n');
  for (const char* line : expected) EXPECT_NE(text.find(std::string("\n") + line), std::string::npos) << line;
  EXPECT_NE(text.find("\nvalidate: 11 faults in 6 files (6 files read: 0 assets, 2 templates, 0 scene objects)\n"),
            std::string::npos)
      << text;
}

TEST(ValidationTest, AMissingDirectoryIsAUsageError) {
  std::ostringstream out, err;
  EXPECT_EQ(engine::RunValidation(kData / "no-such-content", out, err), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("no content directory at"), std::string::npos);
}

TEST(ValidationTest, RegisteredChecksReportWhereTheObjectWasDefined) {
  engine::Runtime rt;
  engine::AssetDatabase db(engine::ContentSource::Memory({
      {"templates/Flag.json", R"({"children": [{"name": "Pole", "components": [{"type": "TestMarker"}]}]})"},
      {"scene.json", R"({"objects": [{"components": [{"type": "TestMarker", "fields": {"label": "ok"}},
                                                     {"type": "TestMarker"}]},
                                     {"children": [{"template": "Flag"}]}]})"},
  }));
  engine::ValidationReport report = engine::Validate(db);
  std::vector<std::string> lines;
  for (auto& f : report.faults) lines.push_back(f.ToString());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "templates/Flag.json: $.children[0].components[0]: a marker needs a label",
                       "scene.json: $.objects[0].components[1]: a marker needs a label",
                       // Inside a template instance: the instance in the scene file.
                       "scene.json: $.objects[1].children[0]: a marker needs a label",
                   }));
}

TEST(ValidationTest, TheContentDirectoryIsFoundBesideOrAboveTheExecutable) {
  auto root = std::filesystem::temp_directory_path() / ("thudder-content-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "content");
  std::filesystem::create_directories(root / "build" / "dev" / "app");
  std::filesystem::create_directories(root / "bin");
  EXPECT_EQ(engine::FindContentDirectory(root / "build" / "dev" / "app" / "thudder"), root / "content");
  EXPECT_EQ(engine::FindContentDirectory(root / "bin" / "thudder"), root / "content");
  std::filesystem::create_directories(root / "bin" / "content");
  EXPECT_EQ(engine::FindContentDirectory(root / "bin" / "thudder"), root / "bin" / "content");
  // An installed tree: <prefix>/bin/thudder and <prefix>/share/thudder/content.
  std::filesystem::create_directories(root / "usr" / "bin");
  std::filesystem::create_directories(root / "usr" / "share" / "thudder" / "content");
  EXPECT_EQ(engine::FindContentDirectory(root / "usr" / "bin" / "thudder"),
            root / "usr" / "share" / "thudder" / "content");
  std::filesystem::remove_all(root);
}

// This test program, wherever its build directory lies (inside the source tree or not), finds
// the content of the source tree it was built from.
TEST(ValidationTest, AProgramInItsBuildTreeFindsItsSourceTreesContent) {
  const auto found = engine::FindOwnContentDirectory();
  ASSERT_TRUE(found);
  EXPECT_EQ(std::filesystem::weakly_canonical(*found),
            std::filesystem::weakly_canonical(std::filesystem::path(THUDDER_SOURCE_DIR) / "content"));
}

}  // namespace
