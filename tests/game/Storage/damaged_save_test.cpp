/*
 * Checks what becomes of a save file that cannot be loaded normally. Load reports the problem and
 * leaves the disk as it was; the following Save moves the damaged file to a time-stamped copy and
 * writes a new one in its place. Entries that are not regular files are reported and left alone by
 * both calls. The naming and the limit on copies are tested directly through
 * DamagedSaves::MoveAside. The tests work in a temporary data directory and judge the result by
 * file contents and captured log lines.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/Storage/DamagedSaves.h"
#include "game/Storage/StorageSystem.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "tests/engine/storage/storage_test_support.h"

using Orvane::Systems::Core::ReactiveVariables::IntVariable;
using storage_test::TempDataDir;

namespace {

// A storage system saving one integer variable, in a private data directory.
class DamagedSave : public ::testing::Test {
 protected:
  // The variable's name is the key of its entry in the file, so "Currency" here has to match the
  // key in kSaved and in the test files.
  DamagedSave() {
    auto c = std::make_unique<IntVariable>();
    c->setName("Currency");
    currency = rt.AddAsset(std::move(c));
    auto s = std::make_unique<StorageSystem>();
    s->setName("StorageSystem");
    s->gameData().dataVariables() = {currency};
    storage = rt.AddAsset(std::move(s));
  }
  // Reduces the copies to bare file names and keeps the order in which DamagedSaves lists them,
  // which the naming test expects to be oldest first.
  std::vector<std::string> Copies() const {
    std::vector<std::string> names;
    for (auto& p : DamagedSaves::Copies("data.pv")) names.push_back(p.filename().string());
    return names;
  }

  // Declared before the runtime, so the directory object is constructed first and destroyed last.
  TempDataDir dir;
  engine::Runtime rt;
  IntVariable* currency = nullptr;
  StorageSystem* storage = nullptr;
};

// The file for a value of 7. An entry is a string that itself holds JSON, which is why the inner
// quotes are escaped.
const char* kSaved = R"({"Currency":"{\"defaultValue\":0,\"val\":7}"})";

TEST_F(DamagedSave, AnUnreadableSaveSurvivesTheNextSaveBesideTheNewOne) {
  struct Case {
    std::string content;
    std::string reason;  // in the warning; empty: nothing to keep
  };
  // The offsets count from zero. The cut-short text is 33 bytes long, so byte 33 is its end; two
  // leading spaces put the string at byte 2. The binary row passes its length of 16, because a
  // string built from the pointer alone would stop at the first zero byte.
  const Case cases[] = {
      {R"({"Currency":"{\"defaultValue\":0,)",
       "at byte 33: syntax error while parsing value - invalid string: missing closing quote)"},  // cut short
      {"garbage", "at byte 0: syntax error while parsing value - invalid literal)"},
      {"[1,2]", "at byte 0: expected a JSON object, found array)"},
      {"  \"Currency\"", "at byte 2: expected a JSON object, found string)"},
      {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "at byte 1: syntax error while parsing value"},  // binary
      {"", ""},  // nothing saved
      {"{}", ""},
  };
  for (const Case& c : cases) {
    // Removes the copies of the previous row, so that the count below belongs to this row.
    for (const auto& copy : DamagedSaves::Copies("data.pv")) std::filesystem::remove(copy);
    dir.Write("data.pv", c.content);
    // Gives the variable the value that kSaved holds. As the damaged file sets nothing, the save
    // after it must write 7 again.
    currency->SetValEventless(7);
    engine::LogCapture log;
    storage->Load();
    EXPECT_EQ(log.texts(engine::LogLevel::Info), std::vector<std::string>{"No data found. Data system continues"});
    EXPECT_EQ(dir.Read("data.pv"), c.content) << "loading changes nothing on disk";

    storage->Save();
    EXPECT_EQ(dir.Read("data.pv"), kSaved);
    auto copies = DamagedSaves::Copies("data.pv");
    auto warnings = log.texts(engine::LogLevel::Warning);
    if (c.reason.empty()) {
      EXPECT_TRUE(copies.empty()) << c.content;
      EXPECT_TRUE(warnings.empty()) << c.content;
      // An empty file or an empty object holds no data, so it is overwritten without a copy or a
      // warning.
      continue;
    }
    ASSERT_EQ(copies.size(), 1u) << c.content;
    EXPECT_EQ(dir.Read(copies[0].filename().string()), c.content);
    ASSERT_EQ(warnings.size(), 1u) << c.content;
    EXPECT_NE(warnings[0].find("Save file '" + (dir / "data.pv").string() + "' could not be loaded (" + c.reason),
              std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[0].find("kept as '" + copies[0].string() + "'"), std::string::npos) << warnings[0];

    // Kept once: the next save simply replaces the new file.
    storage->Save();
    EXPECT_EQ(DamagedSaves::Copies("data.pv").size(), 1u);
  }
}

// Seven files are moved aside and five copies remain. The time is passed in, which makes the names
// predictable.
TEST_F(DamagedSave, CopiesAreNamedByUtcTimeAndOnlyTheNewestAreKept) {
  using namespace std::chrono;
  const sys_seconds t = sys_days{2025y / March / 14} + 10h + 15min + 2s;
  std::vector<std::string> expected;
  for (int i = 0; i < 7; ++i) {
    dir.Write("data.pv", "damaged " + std::to_string(i));
    auto when = t + seconds(i / 2);  // two copies in each second
    auto kept = DamagedSaves::MoveAside("data.pv", when);
    ASSERT_TRUE(kept.ok()) << kept.error();
    ASSERT_TRUE(kept.value());
    // For i = 3 the time is one second after 10:15:02 and the copy is the second in that second:
    // "data.pv.damaged-20250314T101503Z.2".
    std::string name = "data.pv.damaged-20250314T10150" + std::to_string(2 + i / 2) + "Z" + (i % 2 ? ".2" : "");
    EXPECT_EQ(kept.value()->filename(), name);
    expected.push_back(name);
  }
  // The two oldest copies, both from 10:15:02, are the ones that were dropped.
  expected.erase(expected.begin(), expected.begin() + 2);
  EXPECT_EQ(Copies(), expected);
  EXPECT_EQ(dir.Read(expected.back()), "damaged 6");
  EXPECT_FALSE(dir.Exists("data.pv"));
  // Nothing to keep when there is no file.
  auto none = DamagedSaves::MoveAside("data.pv", t);
  ASSERT_TRUE(none.ok());
  // A missing file is a success with the value false, which keeps it apart from a failed move.
  EXPECT_FALSE(none.value());
}

// Runs Load and Save against three things that can occupy the file's name. A plain blocking open
// of a pipe waits for its other end, so code that opened it that way would hang here.
TEST_F(DamagedSave, WhatIsNotARegularFileIsReportedAndNeverReplaced) {
  struct Case {
    const char* kind;
    void (*make)(const std::filesystem::path&);
  };
  const Case cases[] = {
      {"a named pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a directory", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
      {"a link to nothing", [](const std::filesystem::path& p) { std::filesystem::create_symlink("absent", p); }},
  };
  for (const Case& c : cases) {
    const auto file = dir / "data.pv";
    c.make(file);
    // symlink_status looks at the link itself. Following it would report the dangling link as not
    // found, and the comparison after the save would lose its meaning.
    const auto type = std::filesystem::symlink_status(file).type();
    currency->SetValEventless(7);
    engine::LogCapture log;
    storage->Load();
    // None of these may pass for a first run, where the file is simply absent.
    EXPECT_FALSE(log.Contains("File does not exist")) << c.kind;
    storage->Save();
    auto errors = log.texts(engine::LogLevel::Error);
    // One error comes from Load and one from Save, in that order.
    ASSERT_EQ(errors.size(), 2u) << c.kind;
    EXPECT_NE(errors[0].find(file.string() + "' is not a regular file (" + c.kind + ")"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find(std::string("is not a regular file (") + c.kind + "); it is left as it is"),
              std::string::npos)
        << errors[1];
    EXPECT_EQ(std::filesystem::symlink_status(file).type(), type) << c.kind;
    EXPECT_TRUE(DamagedSaves::Copies("data.pv").empty());
    std::filesystem::remove(file);
  }
}

TEST_F(DamagedSave, AFileAboveTheCapIsRefusedUnreadAndKeptAside) {
  {
    std::FILE* f = std::fopen((dir / "data.pv").c_str(), "w");
    ASSERT_NE(f, nullptr);
    // One byte above the limit: 16 * 1024 * 1024 + 1 = 16777217, the number expected in the
    // message.
    ASSERT_EQ(::ftruncate(::fileno(f), StorageSystem::kMaxFileBytes + 1), 0);  // sparse: nothing is written
    std::fclose(f);
  }
  currency->SetValEventless(7);
  engine::LogCapture log;
  storage->Load();
  auto errors = log.texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("16777217 bytes, more than the limit of 16 MiB"), std::string::npos) << errors[0];
  EXPECT_EQ(currency->Value(), 7);

  storage->Save();
  EXPECT_EQ(dir.Read("data.pv"), kSaved);
  auto copies = DamagedSaves::Copies("data.pv");
  ASSERT_EQ(copies.size(), 1u);
  // The size is compared instead of the content, which avoids reading 16 MiB of zeros.
  EXPECT_EQ(std::filesystem::file_size(copies[0]), StorageSystem::kMaxFileBytes + 1);
}

// The misspelt "vall" is reported while "val" beside it is still applied, so the value becomes 4
// and not 9.
TEST_F(DamagedSave, AnUnknownFieldOfASavedVariableIsNamedInAWarning) {
  dir.Write("data.pv", R"({"Currency":"{\"vall\":9,\"val\":4}"})");
  engine::LogCapture log;
  storage->Load();
  EXPECT_EQ(currency->Value(), 4);
  auto warnings = log.texts(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            ": Save entry \"Currency\": $.vall: unknown field \"vall\"; expected one of: defaultValue, val; "
            "it is ignored");
}

}  // namespace
