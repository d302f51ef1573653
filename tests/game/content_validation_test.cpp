// `validate` on content made of the game's types: the repository's content, the samples and
// the broken copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/data/Validation.h"

namespace {

const std::filesystem::path kData = THUDDER_TEST_DATA;

// The exit code, the exact summary and an empty error stream are all checked, so adding a file or
// an asset to the sample means updating the counts here.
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
    // Fresh streams for each directory, because the checks below read the output as a whole.
    std::ostringstream out, err;
    EXPECT_EQ(engine::RunValidation(dir, out, err), 0) << out.str();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; the counts after it are left open so content can grow.
    EXPECT_EQ(out.str().rfind("validate: clean (", 0), 0u) << out.str();
    // The first line break must also be the last character, so a second line fails. Empty output
    // would slip through, as npos equals 0 - 1, but the prefix check above catches it.
    EXPECT_EQ(out.str().find('\n'), out.str().size() - 1) << out.str();  // the summary alone
  }
}

// Faults spread along references: faults in variables.json leave out "Currency", which makes the
// CurrencyLabel template faulty, which in turn makes the scene's first child faulty. Mending one
// data file can therefore remove several expected lines.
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
  // With a leading line break, the search for a break plus the expected text also finds the very
  // first line. Each entry is thus tied to the start of a line, while the order of the lines stays
  // free.
  text.insert(text.begin(), '\n');
  for (const char* line : expected) EXPECT_NE(text.find(std::string("\n") + line), std::string::npos) << line;
  EXPECT_NE(text.find("\nvalidate: 11 faults in 6 files (6 files read: 0 assets, 2 templates, 0 scene objects)\n"),
            std::string::npos)
      << text;
}

}  // namespace
