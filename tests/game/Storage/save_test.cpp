/*
 * Tests saving and loading of game variables through StorageSystem, from the exact bytes of the
 * file to the notifications sent on load. A save event or a direct call writes one JSON object
 * with a member per variable: reactive variables as a string of inner JSON, upgrades as a bare
 * level index. Load reads the members back by name, leaves variables without a member alone, and
 * reports what it cannot take. The tests share a temporary data directory, a runtime, a save event
 * and a currency variable, and usually change the values between Save and Load so that a result
 * must come from the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/FieldJson.h"
#include "engine/data/TypeRegistry.h"
#include "engine/storage/FileIO.h"
#include "game/Scripts/Gameplay/FloatUpgradeSystem.h"
#include "game/Storage/DamagedSaves.h"
#include "game/Storage/StorageSystem.h"
#include "game/Systems/Core/Dispatcher.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Core/ReactiveVariables/StringVariable.h"
#include "game/Systems/Core/ReactiveVariables/Vector2Variable.h"
#include "game/Systems/Core/ReactiveVariables/Vector3Variable.h"
#include "tests/engine/storage/storage_test_support.h"
#include "tests/game/support/NamedAsset.h"

using namespace Orvane::Systems::Core::ReactiveVariables;
using Orvane::Systems::Core::OrvaneSystem;
using Orvane::Systems::Core::Events::SimpleEvent;
using storage_test::TempDataDir;

namespace {

// The one info line expected when a file exists but yields no data. A missing file has a different
// message.
const char* kNoData = "No data found. Data system continues";

// Leaves the storage system out on purpose: a test first adds the variables it needs and then
// calls AddStorage over them.
class Save : public ::testing::Test {
 protected:
  // The name matters twice: assets are looked up by it, and it becomes the variable's member name
  // in the save file.
  template <class T>
  T* Add(const std::string& name) {
    return testsupport::AddNamedAsset<T>(rt, name);
  }
  // An upgrade of three levels (x1, x1.5, x2 for 0, 100, 250).
  FloatUpgradeSystem* AddUpgrade(const std::string& name, int32_t index = 0) {
    auto* u = Add<FloatUpgradeSystem>(name);
    u->SetUp(currency, {{1.0f, 0}, {1.5f, 100}, {2.0f, 250}}, saveEvent);
    u->SetCurrentLevelIndex(index);
    return u;
  }
  // The storage system over the given variables, activated last (as the scene would).
  StorageSystem* AddStorage(std::vector<Variable*> variables) {
    // Variables and events are filled in before AddAsset hands the object to the runtime. Tests
    // that call saveEvent->Invoke() afterwards rely on the storage system already listening.
    auto s = std::make_unique<StorageSystem>();
    s->setName("StorageSystem");
    s->gameData().dataVariables() = std::move(variables);
    s->onSaveEvents = {saveEvent};
    return rt.AddAsset(std::move(s));
  }
  // Counts firings of a callback list.
  static void Count(engine::CallbackList<>& list, int& counter) {
    // The delegate holds a reference to the counter, so the counter has to live as long as the
    // list can still fire, or the list has to be cleared first.
    list.Add(engine::Delegate<>::Function([&counter] { ++counter; }));
  }

  TempDataDir dir;
  engine::Runtime rt;
  // Declaration order matters: Add uses rt, so the runtime has to be constructed before this
  // member and the next.
  SimpleEvent* saveEvent = Add<SimpleEvent>("SaveEvent");
  IntVariable* currency = Add<IntVariable>("Currency");
};

// Fixes the format byte for byte: members in the order of the variable list, no spaces, the
// currency as escaped inner JSON and the upgrade as "2". The log shows the same values before the
// outer escaping.
TEST_F(Save, FileOfTheCurrencyAndPowerExampleIsExact) {
  currency->defaultValue = 0;
  currency->SetValEventless(150);
  auto* power = AddUpgrade("Power", 2);
  AddStorage({currency, power});

  engine::LogCapture log;
  saveEvent->Invoke();
  EXPECT_EQ(dir.Read("data.pv"), R"({"Currency":"{\"defaultValue\":0,\"val\":150}","Power":"2"})");
  EXPECT_EQ(
      log.texts(engine::LogLevel::Info),
      (std::vector<std::string>{R"(Added data [Currency - {"defaultValue":0,"val":150}])", "Added data [Power - 2]"}));
}

TEST_F(Save, EveryVariableKindRoundTrips) {
  auto* flag = Add<BoolVariable>("Flag");
  auto* score = Add<FloatVariable>("Score");
  auto* label = Add<StringVariable>("Label");
  auto* v2 = Add<Vector2Variable>("Offset");
  auto* v3 = Add<Vector3Variable>("Position");
  auto* power = AddUpgrade("Power", 1);
  auto* storage = AddStorage({currency, flag, score, label, v2, v3, power});

  // Covers what escaping can get wrong: quotes, a line feed, a backslash, a tab, two-byte
  // characters and one that needs a surrogate pair.
  const std::string text = "say \"hi\"\nthen go: Grüße \xF0\x9F\x98\x80 \\ tab\t";
  currency->defaultValue = 3;
  currency->SetValEventless(-42);
  flag->defaultValue = true;
  flag->SetValEventless(false);
  score->defaultValue = 0.25f;
  score->SetValEventless(1234.5f);
  label->defaultValue = "d";
  label->SetValEventless(text);
  v2->defaultValue = {1, 2};
  v2->SetValEventless({-0.5f, 3.75f});
  v3->defaultValue = {4, 5, 6};
  v3->SetValEventless({7.125f, -8, 1e-3f});
  storage->Save();

  auto saved = dir.Read("data.pv");
  ASSERT_TRUE(saved);
  // The quote and the line feed are escaped once in the inner JSON and once more in the
  // outer string; the file is plain ASCII.
  EXPECT_NE(saved->find(R"(say \\\"hi\\\"\\nthen)"), std::string::npos) << *saved;
  // Reading the bytes as unsigned keeps the range test plain. It also shows that the file holds no
  // raw line breaks.
  for (unsigned char c : *saved) EXPECT_TRUE(c >= 32 && c <= 126) << *saved;

  // Each value and each default is changed to something else, so the comparisons after the load
  // cannot pass on leftovers.
  currency->defaultValue = 0;
  currency->SetValEventless(0);
  flag->defaultValue = false;
  flag->SetValEventless(true);
  score->defaultValue = 9;
  score->SetValEventless(9);
  label->defaultValue = "x";
  label->SetValEventless("x");
  v2->defaultValue = {};
  v2->SetValEventless({});
  v3->defaultValue = {};
  v3->SetValEventless({});
  power->SetCurrentLevelIndex(0);

  storage->Load();
  EXPECT_EQ(currency->Value(), -42);
  EXPECT_EQ(currency->defaultValue, 3);
  EXPECT_FALSE(flag->Value());
  EXPECT_TRUE(flag->defaultValue);
  // Exact comparison is possible: 1234.5 and 0.25 are sums of powers of two and have short, exact
  // decimal forms.
  EXPECT_EQ(score->Value(), 1234.5f);
  EXPECT_EQ(score->defaultValue, 0.25f);
  EXPECT_EQ(label->Value(), text);
  EXPECT_EQ(label->defaultValue, "d");
  EXPECT_EQ(v2->Value(), (engine::Vector2{-0.5f, 3.75f}));
  EXPECT_EQ(v2->defaultValue, (engine::Vector2{1, 2}));
  EXPECT_EQ(v3->Value(), (engine::Vector3{7.125f, -8, 1e-3f}));
  EXPECT_EQ(v3->defaultValue, (engine::Vector3{4, 5, 6}));
  EXPECT_EQ(power->CurrentLevelIndex(), 1);

  // Saving again gives the same file.
  storage->Save();
  // An identical second file shows that the load lost nothing the writer puts out.
  EXPECT_EQ(dir.Read("data.pv"), saved);
}

// Loading sets flags, floats and strings silently, while an integer variable and an upgrade fire
// their callback once each.
TEST_F(Save, LoadingNotifiesIntegerVariablesAndUpgradesOnly) {
  auto* flag = Add<BoolVariable>("Flag");
  auto* score = Add<FloatVariable>("Score");
  auto* label = Add<StringVariable>("Label");
  auto* power = AddUpgrade("Power", 2);
  auto* storage = AddStorage({currency, flag, score, label, power});
  // Writes a file with all five variables, so that each of them is really loaded below.
  storage->Save();

  int currencyFired = 0, currencyBaseFired = 0, flagFired = 0, scoreFired = 0, labelFired = 0, powerFired = 0;
  Count(currency->onValueChanged, currencyFired);
  // IntVariable has a callback list of its own with the same name as the base class's. The cast
  // reaches the base list, which has to stay silent while the other one fires.
  Count(static_cast<Variable*>(currency)->onValueChanged, currencyBaseFired);
  Count(flag->onValueChanged, flagFired);
  Count(score->onValueChanged, scoreFired);
  Count(label->onValueChanged, labelFired);
  Count(power->onValueChanged, powerFired);

  storage->Load();
  EXPECT_EQ(currencyFired, 1);
  EXPECT_EQ(currencyBaseFired, 0);
  EXPECT_EQ(powerFired, 1);
  // Counts cannot be negative, so a sum of zero means that each of the three is zero.
  EXPECT_EQ(flagFired + scoreFired + labelFired, 0);

  // A variable without a member in the file is neither changed nor notified.
  dir.Write("data.pv", R"({"Flag":"{\"val\":true}"})");
  currency->SetValEventless(77);
  storage->Load();
  // Still 1 from the first load: the second file has no "Currency" member.
  EXPECT_EQ(currencyFired, 1);
  EXPECT_EQ(currency->Value(), 77);
  // The flag did take its value from the file, although its callback stays at zero.
  EXPECT_TRUE(flag->Value());
  EXPECT_EQ(flagFired, 0);
}

// Whatever is wrong with the file as a whole, Load logs the same single info line and changes
// nothing.
TEST_F(Save, FilesWithoutDataKeepEveryValue) {
  currency->SetValEventless(150);
  auto* power = AddUpgrade("Power", 1);
  auto* storage = AddStorage({currency, power});
  // The "trailing" row starts with a complete object, yet the text after it makes the whole file
  // count as holding no data. Nothing is taken from the part that would parse.
  const char* files[] = {
      "",                                      // empty
      "{}",                                    // no members
      R"({"Currency":"{\"defaultValue\":0,)",  // cut short
      "[\"Currency\",\"5\"]",                  // not an object
      "\"Currency\"",
      "null",
      "garbage",
      "{\"Currency\":\"{}\"} trailing",
      "\xEF\xBB\xBF",  // only a byte-order mark
  };
  for (const char* content : files) {
    dir.Write("data.pv", content);
    engine::LogCapture log;
    storage->Load();
    EXPECT_EQ(log.texts(engine::LogLevel::Info), std::vector<std::string>{kNoData}) << content;
    EXPECT_EQ(currency->Value(), 150) << content;
    EXPECT_EQ(power->CurrentLevelIndex(), 1) << content;
  }
}

// Without a file, initialization still completes and does not create one; the first save event
// does.
TEST_F(Save, FirstRunWithoutAFile) {
  auto* storage = AddStorage({currency});
  int completions = 0;
  Count(storage->onSystemInitialized, completions);

  engine::LogCapture log;
  static_cast<OrvaneSystem*>(storage)->Initialize();
  EXPECT_EQ(log.texts(engine::LogLevel::Info), std::vector<std::string>{": File does not exist"});
  EXPECT_EQ(completions, 2);  // once from Load, once from Initialize
  EXPECT_TRUE(storage->IsInitialized());
  EXPECT_FALSE(dir.Exists("data.pv"));

  saveEvent->Invoke();
  EXPECT_TRUE(dir.Exists("data.pv"));
}

// The file message is logged at once, but the BEGIN and END lines wait for the dispatcher's next
// frame.
TEST_F(Save, OneInitializeLogsItsEndLineTwice) {
  engine::GameObject::Create("Dispatcher")->AddComponent<Orvane::Systems::Utility::Dispatcher>();
  rt.Frame(0.02f);  // the dispatcher drains from the next frame on
  auto* storage = AddStorage({currency});
  engine::LogCapture log;
  static_cast<OrvaneSystem*>(storage)->Initialize();
  EXPECT_EQ(log.texts(engine::LogLevel::Info), std::vector<std::string>{": File does not exist"});
  rt.Frame(0.02f);
  // One BEGIN is followed by two END lines, which fits the two completions per Initialize counted
  // in the first-run test.
  EXPECT_EQ(log.texts(engine::LogLevel::Info),
            (std::vector<std::string>{": File does not exist",
                                      ": <color=#0000FF> StorageSystem </color> Initialization BEGIN!",
                                      ": <color=#00FF00> StorageSystem</color> Initialization END!",
                                      ": <color=#00FF00> StorageSystem</color> Initialization END!"}));
}

TEST_F(Save, ExtraMembersAreIgnoredAndDroppedByTheNextSave) {
  auto* storage = AddStorage({currency});
  // "Retired" has no variable in the storage system. Both fields of "Currency" differ from what
  // the fixture starts with, so the rewritten file shows that they were loaded.
  dir.Write("data.pv", R"({"Retired":"{\"val\":9}","Currency":"{\"defaultValue\":1,\"val\":20}"})");
  storage->Load();
  EXPECT_EQ(currency->Value(), 20);
  storage->Save();
  // Save writes the variables it has and not the file it read, which is how the extra member
  // disappears.
  EXPECT_EQ(dir.Read("data.pv"), R"({"Currency":"{\"defaultValue\":1,\"val\":20}"})");
}

// The inner JSON carries just "val", so the default of 5 set in memory has to survive while the
// value goes from 6 to 99.
TEST_F(Save, PartialInnerJsonLeavesAbsentFieldsAlone) {
  auto* storage = AddStorage({currency});
  currency->defaultValue = 5;
  currency->SetValEventless(6);
  dir.Write("data.pv", R"({"Currency":"{\"val\":99}"})");
  storage->Load();
  EXPECT_EQ(currency->Value(), 99);
  EXPECT_EQ(currency->defaultValue, 5);
}

// Hand-edited and damaged entries, loaded and then saved over as the game does: what has a
// plain meaning is read with one warning; whatever could not be taken as the file holds it
// keeps the file, as a damaged copy beside the first new save.
TEST_F(Save, EntriesInOtherFormsAreReadAndWhatCannotBeReadKeepsTheFile) {
  auto* level = Add<IntVariable>("CurrentLevel");
  auto* power = AddUpgrade("Power");
  auto* flag = Add<BoolVariable>("Flag");
  auto* storage = AddStorage({level, currency, power, flag});
  // Marks the two variables for which a negative number has no meaning: -5 is then read as 0 with
  // a warning. The round-trip test leaves this list alone, and there -42 comes back unchanged.
  storage->gameData().neverNegative() = {level, currency};
  std::string deep = "1";
  // Wraps the 1 in 300 arrays, which is past the limit of 256 levels named in the warning.
  for (int i = 0; i < 300; ++i) deep = "[" + deep + "]";
  const std::string outerDeep = std::string(100000, '[') + std::string(100000, ']');  // never walked
  // The three numbers are the values expected after the load. Before each row the level is 1, the
  // currency 10 and the upgrade index 1, so those numbers in a row mean "left alone".
  struct Case {
    std::string file;
    int32_t level, currency, power;
    bool kept;            // a damaged copy beside the new save
    size_t warnings;      // at load
    std::string warning;  // in the first of them
  };
  // The first row has three bare numbers and so three warnings, but all are understood and no copy
  // is made. A whole number such as 5000.0 is taken without a word. With "two" for the upgrade,
  // the currency in the same file still becomes 4, yet the file is kept because one entry was not
  // read. Index 7 is lowered to 2, the last of three levels, and this too keeps the file.
  const Case cases[] = {
      // Read as plainly meant.
      {R"({"CurrentLevel":2,"Currency":5000,"Power":2})", 2, 5000, 2, false, 3,
       "\"CurrentLevel\" holds 2 in another form than the game writes; it is read as {\"defaultValue\":0,\"val\":2}"},
      {R"({"Currency":"{\"defaultValue\":0,\"val\":\"5000\"}"})", 1, 5000, 1, false, 1, "read as"},
      {R"({"Currency":"{\"val\":5000.0}"})", 1, 5000, 1, false, 0, ""},
      {R"({"Currency":{"defaultValue":0,"val":12}})", 1, 12, 1, false, 1, "read as"},
      {R"({"Power":"2.0"})", 1, 10, 2, false, 1, "\"Power\" holds 2.0 where the game writes a whole number"},
      {R"({"currency":"{\"val\":9}","POWER":"2"})", 1, 9, 2, false, 2,
       "entry \"currency\" is read for the variable \"Currency\" (letter case differs)"},
      // Not read as the file holds it: the file is kept.
      {R"({"Power":"two","Currency":"{\"val\":4}"})", 1, 4, 1, true, 1, "\"Power\" holds \"two\", not a level index"},
      {R"({"Power":"1.5"})", 1, 10, 1, true, 1, "not a level index"},
      {R"({"Power":"7"})", 1, 10, 2, true, 1, "level index 7 of \"Power\" is outside its table of 3 levels"},
      {R"({"Flag":"{\"val\":\"yes\"}"})", 1, 10, 1, true, 1, "\"Flag\" cannot be applied"},
      {R"({"Currency":"{\"val\":)" + deep + R"(}"})", 1, 10, 1, true, 1, "nest deeper than 256 levels"},
      {R"({"Currency":[5]})", 1, 10, 1, true, 1, "\"Currency\" cannot be applied"},
      {R"({"Currency":)" + outerDeep + "}", 1, 10, 1, true, 1, "\"Currency\" cannot be applied: it holds array"},
      {R"({"Power":{"index":2}})", 1, 10, 1, true, 1, "\"Power\" holds {\"index\":2}, not a level index"},
      {R"({"Currency":"{\"vall\":9,\"val\":4}"})", 1, 4, 1, true, 1, "$.vall: unknown field \"vall\""},
      {R"({"Currency":"{\"defaultValue\":0,\"val\":-5}"})", 1, 0, 1, true, 1,
       "\"Currency\" holds -5, below 0 where only 0 or more means something; it is read as 0"},
      {R"({"CurrentLevel":"{\"defaultValue\":0,\"val\":-3}"})", 0, 10, 1, true, 1, "\"CurrentLevel\" holds -3"},
      // As the game writes it: nothing to say, nothing to keep.
      {R"({"CurrentLevel":"{\"defaultValue\":0,\"val\":999}","Power":"0"})", 999, 10, 0, false, 0, ""},
  };
  for (const Case& c : cases) {
    // Copies left by the previous row would spoil the count after this row's save.
    for (const auto& copy : DamagedSaves::Copies("data.pv")) std::filesystem::remove(copy);
    // None of the starting values is 0, so a negative entry read as 0 can be told from one that
    // was skipped.
    level->SetValEventless(1);
    currency->SetValEventless(10);
    power->SetCurrentLevelIndex(1);
    dir.Write("data.pv", c.file);
    engine::LogCapture log;
    storage->Load();
    EXPECT_EQ(level->Value(), c.level) << c.file;
    EXPECT_EQ(currency->Value(), c.currency) << c.file;
    EXPECT_EQ(power->CurrentLevelIndex(), c.power) << c.file;
    auto warnings = log.texts(engine::LogLevel::Warning);
    // The message includes the first warning if there is one; the emptiness test avoids indexing
    // an empty list.
    ASSERT_EQ(warnings.size(), c.warnings) << c.file << (warnings.empty() ? "" : "\n" + warnings[0]);
    if (!c.warning.empty()) {
      EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    }

    // The copy is made here and not by the load: the first save finds a file that was not fully
    // understood and moves it aside before writing.
    storage->Save();
    auto copies = DamagedSaves::Copies("data.pv");
    ASSERT_EQ(copies.size(), c.kept ? 1u : 0u) << c.file;
    if (c.kept) {
      EXPECT_EQ(dir.Read(copies[0].filename().string()), c.file);
    }
    auto saved = dir.Read("data.pv");
    ASSERT_TRUE(saved);
    // No row changes the default, so the entry is expected with 0 there and with the value the
    // load left in memory.
    EXPECT_NE(saved->find(R"("Currency":"{\"defaultValue\":0,\"val\":)" + std::to_string(c.currency) + "}"),
              std::string::npos)
        << *saved;
  }
}

// The index may carry spaces or a plus sign. Outside the table it goes to the nearest end, with a
// warning: 7 becomes 2 and -1 becomes 0. 2147483647 is the largest 32-bit integer, so it still
// counts as a number and is lowered to 2.
TEST_F(Save, LoadedLevelIndexIsStoredDirectlyAndClampedIntoItsTable) {
  auto* power = AddUpgrade("Power");
  auto* storage = AddStorage({power});
  struct Case {
    const char* stored;
    int32_t index;
    bool warned;
  };
  const Case cases[] = {{"2", 2, false}, {" 1 ", 1, false}, {"0", 0, false},        {"+2", 2, false},
                        {"7", 2, true},  {"-1", 0, true},   {"2147483647", 2, true}};
  for (const auto& c : cases) {
    power->SetCurrentLevelIndex(1);
    dir.Write("data.pv", std::string(R"({"Power":")") + c.stored + "\"}");
    int fired = 0;
    Count(power->onValueChanged, fired);
    engine::LogCapture log;
    storage->Load();
    EXPECT_EQ(power->CurrentLevelIndex(), c.index) << c.stored;
    // Fires once even in the \" 1 \" row, where the loaded index equals the one already set.
    EXPECT_EQ(fired, 1) << c.stored;
    auto warnings = log.texts(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u) << c.stored;
    if (c.warned) {
      EXPECT_NE(warnings[0].find("\"Power\""), std::string::npos) << warnings[0];
    }
    // The listener refers to a counter that ends with this pass. Left in the list, it would write
    // to a dead variable on the next load.
    power->onValueChanged.Clear();
  }
  // Not a 32-bit integer at all: the index stays.
  for (const char* bad : {"2147483648", "1.5", "", "+-1", "0x2"}) {
    // Starting at 1 tells "unchanged" apart from a fall back to 0 and from a clamp to 2.
    // 2147483648 is one more than a 32-bit integer holds, so it is rejected rather than clamped.
    power->SetCurrentLevelIndex(1);
    dir.Write("data.pv", std::string(R"({"Power":")") + bad + "\"}");
    engine::LogCapture log;
    storage->Load();
    EXPECT_EQ(power->CurrentLevelIndex(), 1) << bad;
    EXPECT_EQ(log.texts(engine::LogLevel::Warning).size(), 1u) << bad;
  }
}

// Two variables with one name would need the same member in the file. The save is given up with
// one error, and the file already there stays as it was.
TEST_F(Save, DuplicateNamesWriteNoFile) {
  auto* twin = Add<IntVariable>("Currency");
  auto* storage = AddStorage({currency, twin});
  dir.Write("data.pv", "previous");
  engine::LogCapture log;
  storage->Save();
  EXPECT_EQ(dir.Read("data.pv"), "previous");
  // Both variables are collected before the clash stops the save, so the log alone does not show
  // that a file was written.
  EXPECT_EQ(log.texts(engine::LogLevel::Info).size(), 2u);  // both "Added data" lines
  auto errors = log.texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"Currency\""), std::string::npos) << errors[0];
}

// Stops a save just before the rename that would put the new file in place, and checks that the
// old one can still be loaded.
TEST_F(Save, InterruptedWriteKeepsThePreviousSave) {
  auto* storage = AddStorage({currency});
  currency->SetValEventless(1);
  storage->Save();
  const auto previous = dir.Read("data.pv");

  currency->SetValEventless(2);
  // The hook returns true to go on and false to stop. It returns false at BeforeRename alone, so
  // the earlier stages run as usual.
  engine::FileIO::SetInterruptHookForTesting(
      [](engine::FileIO::WriteStage s) { return s != engine::FileIO::WriteStage::BeforeRename; });
  engine::LogCapture log;
  saveEvent->Invoke();
  // The hook is set through a static function and would stay active for later writes, so it is
  // cleared before anything else is checked.
  engine::FileIO::SetInterruptHookForTesting({});
  EXPECT_EQ(dir.Read("data.pv"), previous);
  // The listing also shows that the interrupted write left no temporary file behind.
  EXPECT_EQ(dir.Listing(), std::vector<std::string>{"data.pv"});
  ASSERT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
  EXPECT_NE(log.texts(engine::LogLevel::Error)[0].find("previous save is kept"), std::string::npos);

  // A value that is in neither save, so the 1 below must have come from the file.
  currency->SetValEventless(0);
  storage->Load();
  EXPECT_EQ(currency->Value(), 1);
}

// Either event in the list triggers a save while the system is active, and neither does after
// OnDisable.
TEST_F(Save, SaveFollowsItsNotificationsWhileActive) {
  auto* second = Add<SimpleEvent>("LevelSaved");
  auto s = std::make_unique<StorageSystem>();
  s->setName("StorageSystem");
  s->gameData().dataVariables() = {currency};
  // The empty slot in the middle must be skipped without losing the event after it, which is the
  // one invoked first below.
  s->onSaveEvents = {saveEvent, nullptr, second};
  auto* storage = rt.AddAsset(std::move(s));

  currency->SetValEventless(5);
  second->Invoke();
  EXPECT_EQ(dir.Read("data.pv"), R"({"Currency":"{\"defaultValue\":0,\"val\":5}"})");
  storage->OnDisable();
  currency->SetValEventless(6);
  saveEvent->Invoke();
  second->Invoke();
  // The value is 6 by now, so the 5 in the file shows that both events went unheard.
  EXPECT_EQ(dir.Read("data.pv"), R"({"Currency":"{\"defaultValue\":0,\"val\":5}"})");
}

// Two functions are called Reset, and the type of the pointer decides which one runs: through
// OrvaneSystem it clears the initialized flag, on StorageSystem it resets the saved data.
TEST_F(Save, DataResetAndSystemResetAreDifferentOperations) {
  auto* power = AddUpgrade("Power", 2);
  auto* storage = AddStorage({currency, power});
  currency->SetValEventless(40);
  static_cast<OrvaneSystem*>(storage)->Initialize();
  ASSERT_TRUE(storage->IsInitialized());
  int fired = 0;
  // Counting starts after Initialize, so the zero at the end speaks for the two resets alone.
  Count(power->onValueChanged, fired);

  // Through the system interface (as the boot sequence calls it): the flag only.
  static_cast<OrvaneSystem*>(storage)->Reset();
  EXPECT_FALSE(storage->IsInitialized());
  EXPECT_EQ(power->CurrentLevelIndex(), 2);

  // On the storage system itself: the saved variables.
  storage->Reset();
  EXPECT_EQ(power->CurrentLevelIndex(), 0);
  EXPECT_EQ(currency->Value(), 40);  // reactive variables keep their value
  // The index went from 2 to 0 without a callback, so whoever displays it is not told by this
  // reset.
  EXPECT_EQ(fired, 0);
}

// A name that leads out of the data directory is turned down by Save and Load alike, with one
// error each.
TEST_F(Save, FileNameOutsideTheDataDirectoryIsRefused) {
  auto* storage = AddStorage({currency});
  storage->fileName = "../data.pv";
  int completions = 0;
  Count(storage->onSystemInitialized, completions);
  engine::LogCapture log;
  storage->Save();
  storage->Load();
  // This is where "../data.pv" would have ended up.
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "data.pv"));
  auto errors = log.texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  for (const auto& e : errors) EXPECT_NE(e.find("refused file name '../data.pv'"), std::string::npos) << e;
  // The single completion comes from Load, which signals it although it refused the name; Save
  // signals none.
  EXPECT_EQ(completions, 1);  // the boot still goes on
}

TEST_F(Save, StringEscapes) {
  struct Case {
    std::string text, json;
  };
  const Case cases[] = {
      {"plain ~ text", R"("plain ~ text")"}, {"\"\\/", R"("\"\\/")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},     {std::string("\0\x01\x1f\x7f", 4), R"("\u0000\u0001\u001f\u007f")"},
      {"é日", R"("\u00e9\u65e5")"},          {"\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},
      {"a\xFFz", R"("a\ufffdz")"},
  };
  for (const auto& c : cases) {
    std::string out;
    // The function appends to its target, so each row needs a fresh string.
    StoredGameData::AppendJsonString(out, c.text);
    EXPECT_EQ(out, c.json);
  }
}

// Reads a storage system from JSON the way content files describe it, with variables and events
// given by asset name.
TEST_F(Save, StorageSystemIsReadFromContentFields) {
  ASSERT_NE(engine::TypeRegistry::Instance().Find("StorageSystem"), nullptr);
  ASSERT_NE(engine::TypeRegistry::Instance().Find("FloatUpgradeSystem"), nullptr);
  auto* power = AddUpgrade("Power");
  // This object is not added to the runtime; it just receives the fields.
  StorageSystem storage;
  engine::DataErrors errors("StorageSystem.json");
  // Turns the names in the JSON into pointers to assets of the running runtime, so "Currency",
  // "Power" and "SaveEvent" must have been added before the read.
  engine::RuntimeAssetResolver resolver;
  engine::ReadOptions options;
  options.resolver = &resolver;
  auto json = engine::Json::parse(
      R"({"_gameData":{"_dataVariables":["Currency","Power"]},"onSaveEvents":["SaveEvent"],"fileName":"progress.pv"})");
  ASSERT_TRUE(engine::ReadFields(storage, json, errors, "$", options)) << errors.ToString();
  EXPECT_EQ(storage.gameData().dataVariables(), (std::vector<Variable*>{currency, power}));
  EXPECT_EQ(storage.onSaveEvents, std::vector<SimpleEvent*>{saveEvent});
  EXPECT_EQ(storage.fileName, "progress.pv");
  // A new object still has the default name, so the name read above belongs to that one object.
  EXPECT_EQ(StorageSystem().fileName, "data.pv");
}

}  // namespace
