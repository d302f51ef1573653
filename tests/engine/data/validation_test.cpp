/*
 * Covers content validation from three sides: the result for a missing directory, how faults from
 * a registered check are placed in the JSON they came from, and how the content directory is found
 * from a program's path. The check registered here for Marker applies to both files built in
 * memory by the second test. The search tests use real directories, which one of them creates and
 * removes itself.
 */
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
  // Passes only the object; the file and JSON path in the report are added from where it was
  // defined.
  if (m.label.empty()) ctx.Fault(&m, "a marker needs a label");
})

namespace {

const std::filesystem::path kData = THUDDER_TEST_DATA;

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
  // Two markers lack a label but three faults come out: the one in the template is reported in its
  // own file and again where the scene uses it, there ending at the instance rather than at Pole.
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
  // The process id keeps runs at the same time apart; remove_all clears leftovers under the same
  // name.
  auto root = std::filesystem::temp_directory_path() / ("thudder-content-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "content");
  std::filesystem::create_directories(root / "build" / "dev" / "app");
  std::filesystem::create_directories(root / "bin");
  EXPECT_EQ(engine::FindContentDirectory(root / "build" / "dev" / "app" / "thudder"), root / "content");
  EXPECT_EQ(engine::FindContentDirectory(root / "bin" / "thudder"), root / "content");
  // Added only now, because the nearer directory wins and would have hidden root/content from the
  // check before.
  std::filesystem::create_directories(root / "bin" / "content");
  EXPECT_EQ(engine::FindContentDirectory(root / "bin" / "thudder"), root / "bin" / "content");
  // An installed tree: <prefix>/bin/thudder and <prefix>/share/thudder/content.
  std::filesystem::create_directories(root / "usr" / "bin");
  std::filesystem::create_directories(root / "usr" / "share" / "thudder" / "content");
  // root/content still exists higher up, so this also shows that the share directory comes first.
  EXPECT_EQ(engine::FindContentDirectory(root / "usr" / "bin" / "thudder"),
            root / "usr" / "share" / "thudder" / "content");
  std::filesystem::remove_all(root);
}

// This test program, wherever its build directory lies (inside the source tree or not), finds
// the content of the source tree it was built from.
TEST(ValidationTest, AProgramInItsBuildTreeFindsItsSourceTreesContent) {
  const auto found = engine::FindOwnContentDirectory();
  ASSERT_TRUE(found);
  // Both sides are normalised, so a symbolic link or a .. in either path does not make one
  // directory look like two.
  EXPECT_EQ(std::filesystem::weakly_canonical(*found),
            std::filesystem::weakly_canonical(std::filesystem::path(THUDDER_SOURCE_DIR) / "content"));
}

}  // namespace
