/*
 * Checks the random generator, the choice of the persistent data directory, the developer command
 * table and log capture, through the same calls a game makes. The directory cases change
 * environment variables and a process-wide override, so their fixture clears the override before
 * and after each case and restores the environment. The command case drives a real runtime, since
 * entries end with the objects that own them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/core/DevCommands.h"
#include "tests/engine/storage/storage_test_support.h"

using namespace engine;
using storage_test::ScopedEnv;

namespace {

TEST(RandomTest, SeededDrawsRepeatAndStayInRange) {
  Random::InitState(42);
  float first = Random::value();
  // The same seed restarts the sequence, so the next draw must equal the first one exactly and no
  // tolerance is given.
  Random::InitState(42);
  EXPECT_EQ(Random::value(), first);

  bool sawMin = false, sawMaxMinusOne = false;
  for (int i = 0; i < 20000; ++i) {
    float f = Random::Range(-2.0f, 3.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 3.0f);
    // The int overload leaves its maximum out, so Range(5, 8) gives 5, 6 or 7, while the float one
    // may return either bound. The flags make sure that both 5 and 7 do come up.
    int n = Random::Range(5, 8);
    ASSERT_GE(n, 5);
    ASSERT_LT(n, 8);
    sawMin |= n == 5;
    sawMaxMinusOne |= n == 7;
    float u = Random::value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  EXPECT_EQ(Random::Range(3, 3), 3);  // an empty range gives its minimum
  EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

class PersistentDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's directory.
    base = std::filesystem::temp_directory_path() / ("thudder-pd-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    PersistentData::SetOverride({});
  }
  void TearDown() override {
    PersistentData::SetOverride({});
    std::filesystem::remove_all(base);
  }
  std::filesystem::path base;
  // Each case starts without the settings and leaves the developer's own values as they were.
  ScopedEnv home{"HOME"};
  ScopedEnv xdg{"XDG_DATA_HOME", std::nullopt};
  ScopedEnv dataDir{"THUDDER_DATA_DIR", std::nullopt};
};

TEST_F(PersistentDataTest, PrecedenceOfOverrideEnvironmentAndXdg) {
  // Each step adds a stronger source and leaves the weaker ones set, so every expectation shows
  // one source winning over those before it. Only the HOME and XDG paths get "thudder" appended.
  setenv("HOME", (base / "home").c_str(), 1);
  setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: ignored
  EXPECT_EQ(PersistentData::Path(), base / "home" / ".local" / "share" / "thudder");
  setenv("XDG_DATA_HOME", (base / "xdg").c_str(), 1);
  EXPECT_EQ(PersistentData::Path(), base / "xdg" / "thudder");
  setenv("THUDDER_DATA_DIR", (base / "env").c_str(), 1);
  EXPECT_EQ(PersistentData::Path(), base / "env");
  PersistentData::SetOverride(base / "flag");
  EXPECT_EQ(PersistentData::Path(), base / "flag");

  auto dir = PersistentData::Ensure();
  ASSERT_TRUE(dir);
  EXPECT_TRUE(std::filesystem::is_directory(*dir));
}

TEST_F(PersistentDataTest, UncreatableDirectoryIsAnErrorNamingThePath) {
  std::filesystem::create_directories(base);
  // A regular file where a parent directory is needed makes creation fail whatever rights the user
  // has.
  std::ofstream(base / "file") << "x";
  PersistentData::SetOverride(base / "file" / "data");
  Result<std::filesystem::path> dir = PersistentData::Ensure();
  ASSERT_FALSE(dir);
  EXPECT_NE(dir.error().find((base / "file" / "data").string()), std::string::npos) << dir.error();
}

TEST(DevCommandsTest, EntriesLiveWithTheirOwnerAndTheNewestOfANameRuns) {
  Runtime rt;
  std::vector<std::string> ran;
  GameObject* first = GameObject::Create("first");
  GameObject* second = GameObject::Create("second");
  DevCommands::Add("probe Jump", first, [&] { ran.emplace_back("first"); });
  DevCommands::Add("probe Jump", second, [&] { ran.emplace_back("second"); });
  int freeRuns = 0;
  DevCommands::Add("probe Free", nullptr, [&] { ++freeRuns; });
  EXPECT_TRUE(DevCommands::Run("probe Jump"));
  Object::Destroy(second);
  // The frame carries out the destruction; the entry of `second` goes with it and the older "probe
  // Jump" is reached again.
  rt.Frame(0.016);
  EXPECT_TRUE(DevCommands::Run("probe Jump"));
  DevCommands::RemoveAll(first);
  EXPECT_FALSE(DevCommands::Run("probe Jump"));
  EXPECT_TRUE(DevCommands::Run("probe Free"));  // an entry without an owner stays
  EXPECT_EQ(freeRuns, 1);
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "first"}));
  // Until it is removed by name (other entries of the name, with owners, would stay).
  DevCommands::Remove("probe Free", nullptr);
  EXPECT_FALSE(DevCommands::Run("probe Free"));
  EXPECT_EQ(freeRuns, 1);
}

TEST(LogCaptureTest, CapturesLevelsAndNests) {
  LogCapture outer;
  PlatformLog::Info("one");
  {
    LogCapture inner;
    PlatformLog::Warning("two");
    EXPECT_EQ(inner.entries(), (std::vector<LogEntry>{{LogLevel::Warning, "two"}}));
  }
  PlatformLog::Error("three");
  EXPECT_EQ(outer.texts(), (std::vector<std::string>{"one", "three"}));
  EXPECT_EQ(outer.texts(LogLevel::Error), (std::vector<std::string>{"three"}));
}

}  // namespace
