/*
 * Damages a small in-memory content set at random and checks what the asset database lets through.
 * Each of 300 rounds copies the base files, mutates one or two, runs a check on its own, then
 * loads into a fresh runtime, instantiates the templates and steps a frame. The recorded errors
 * are reduced to a set of faulty files, and later expectations hold the runtime, scene roots and
 * templates against that set. One generator with a fixed seed runs through the rounds, so adding
 * or removing a draw changes the mutations that follow.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>

#include "data_test_types.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"

namespace {

using Files = std::map<std::string, std::string>;

// The files refer to each other by name: Coins points to Level, Spawner to Crate, and Stack nests
// Crate twice. Damage to one file can therefore surface as a missing reference in another. The map
// is built once and shared, so a round copies it before mutating.
const Files& BaseContent() {
  static const Files files = {
      {"assets/counters.json", R"({"assets": [
        {"type": "TestCounter", "name": "Coins", "fields": {"defaultValue": 0, "val": 150, "next": "Level"}},
        {"type": "TestCounter", "name": "Level", "fields": {"val": 2, "next": null}}]})"},
      {"assets/spawn.json", R"({"assets": [
        {"type": "TestSpawner", "name": "Spawner", "fields": {"prefab": "Crate", "counters": ["Coins", "Level"]}}]})"},
      {"templates/Crate.json", R"({"name": "Crate", "tag": "Obstacle",
        "transform": {"localPosition": {"x": 1, "y": 2, "z": 3}, "localScale": [1, 2, 1]},
        "components": [{"type": "TestProbe", "id": "p", "fields": {"value": 4, "other": "lid", "peer": "p", "counter": "Coins"}}],
        "children": [{"name": "Lid", "id": "lid", "active": false, "components": [{"type": "TestMarker", "fields": {"label": "x"}}]}]})"},
      {"templates/Stack.json", R"({"children": [{"template": "Crate", "id": "c1"}, {"template": "Crate", "name": "Top",
        "transform": {"localEulerAngles": {"y": 45}}}], "components": [{"type": "TestProbe", "fields": {"other": "c1"}}]})"},
      {"scene.json", R"({"objects": [{"name": "World", "id": "w", "components": [{"type": "TestProbe",
        "fields": {"peers": ["wp", null], "mark": "w", "counter": "Level"}, "id": "wp"}],
        "children": [{"template": "Stack"}, {"template": "Crate", "transform": {"localPosition": [0, 0, 5]}}]}]})"},
  };
  return files;
}

std::string Mutate(std::string text, std::mt19937& rng) {
  // The explicit length of 3 keeps the NUL byte, at which a plain C string would end.
  static const std::string alphabet = std::string("{}[]\":,0-9.eE tnul\\ab") + std::string("\0\xff\xc3", 3);
  // Zero is caught because a remainder by zero is undefined, and a second mutation may hit the
  // same file after the first one emptied it.
  auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
  switch (rng() % 5) {
    case 0:  // cut short
      text.resize(pick(text.size()));
      break;
    case 1:  // replace a few bytes
      for (int i = 0, n = 1 + int(rng() % 4); i < n && !text.empty(); ++i)
        text[pick(text.size())] = alphabet[pick(alphabet.size())];
      break;
    case 2: {  // delete a span
      size_t at = pick(text.size());
      text.erase(at, 1 + pick(12));
      break;
    }
    case 3: {  // repeat a span
      size_t at = pick(text.size());
      text.insert(at, text.substr(at, 1 + pick(24)));
      break;
    }
    default: {  // insert bytes
      // The extra 1 allows the end of the text as a position, so an empty text can grow too.
      size_t at = pick(text.size() + 1);
      for (int i = 0, n = 1 + int(rng() % 3); i < n; ++i)
        text.insert(text.begin() + long(at), alphabet[pick(alphabet.size())]);
      break;
    }
  }
  return text;
}

TEST(ContentFuzzTest, MutatedFilesNeverCrashAndNeverLeakAFailedFileIntoTheRuntime) {
  std::mt19937 rng(20240611);
  size_t faulty = 0;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Files files = BaseContent();
    auto it = files.begin();
    std::advance(it, long(rng() % files.size()));
    it->second = Mutate(it->second, rng);
    if (rng() % 4 == 0) {  // sometimes a second file too
      auto other = files.begin();
      std::advance(other, long(rng() % files.size()));
      other->second = Mutate(other->second, rng);
    }

    {  // checking alone
      engine::Runtime rt;
      engine::AssetDatabase db(engine::ContentSource::Memory(files));
      db.setLogFaults(false);
      db.Check();
    }

    engine::LogCapture log;
    engine::Runtime rt;
    // Added by code rather than from a file, to show that a load leaves assets already in the
    // runtime alone.
    auto* keep = rt.AddAsset(std::make_unique<datatest::Counter>());
    keep->setName("Keep");
    keep->val = 5;
    engine::AssetDatabase db(engine::ContentSource::Memory(files));
    bool clean = db.Load(rt);
    for (auto& t : db.templates()) engine::Instantiate(*t);
    rt.Frame(1.0 / 60);

    std::set<std::string> faultyFiles;
    for (auto& e : db.errors()) {
      EXPECT_FALSE(e.path.empty());
      EXPECT_FALSE(e.message.empty());
      // The one fault that leaves an asset file in: its field holds a template that cannot be
      // built.
      if (e.file.rfind("assets/", 0) == 0 && e.message.rfind("no template named ", 0) == 0) continue;
      faultyFiles.insert(e.file);
    }
    // Faults in template files alone leave Load's result true; one in scene.json or under assets/
    // makes it false.
    EXPECT_EQ(clean,
              !faultyFiles.count("scene.json") && std::none_of(faultyFiles.begin(), faultyFiles.end(),
                                                               [](auto& f) { return f.rfind("assets/", 0) == 0; }));
    faulty += !db.errors().empty();
    EXPECT_EQ(keep->val, 5);
    EXPECT_EQ(keep->next, nullptr);
    // The asset may be absent if its own file was damaged. If it is there but names a missing
    // template, the reference keeps the name and instantiating it gives null.
    if (auto* spawner = rt.FindAsset<datatest::Spawner>("Spawner");
        spawner && spawner->prefab && !db.FindTemplate(spawner->prefab.name())) {
      EXPECT_EQ(spawner->prefab.get()->prototype(), nullptr);
      EXPECT_EQ(engine::Instantiate(spawner->prefab), nullptr);
    }
    for (auto& a : rt.assets()) {
      if (a.get() == keep) continue;
      const engine::DataLocation* where = db.Locate(a.get());
      ASSERT_NE(where, nullptr) << a->name();
      EXPECT_EQ(faultyFiles.count(where->file), 0u) << a->name() << " came from a file with faults";
    }
    if (faultyFiles.count("scene.json")) {
      EXPECT_TRUE(db.sceneRoots().empty());
    }
    for (auto& t : db.templates()) {
      // A faulty template stays in the list, but without a prototype.
      if (faultyFiles.count(t->file())) {
        EXPECT_EQ(t->prototype(), nullptr) << t->name();
      }
    }
  }
  // The mutations must actually exercise the fault paths.
  EXPECT_GT(faulty, 150u);
}

}  // namespace
