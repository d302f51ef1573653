/*
 * Feeds small JSON contents from memory to the asset database and checks what gets into the
 * runtime and which faults are reported. Memory turns a map of path to text into a database;
 * LoadAssets, StageScene and PlaceScene then run in that order, or Load goes from content to
 * placed scene in one call, while Check only reports. Faults are compared as text, so their
 * wording is part of what is tested. The test types write their hooks to the shared HookLog, which
 * shows what woke up and in which order.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data_test_types.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"

namespace {

using datatest::Counter;
using datatest::HookLog;
using datatest::Probe;
using Files = std::map<std::string, std::string>;

engine::AssetDatabase Memory(Files files) {
  return engine::AssetDatabase(engine::ContentSource::Memory(std::move(files)));
}

// Puts one fault on each line in the order the database holds them, both for exact comparison and
// as the message of a failed expectation.
std::string Faults(const engine::AssetDatabase& db) {
  std::string s;
  for (auto& e : db.errors()) s += e.ToString() + "\n";
  return s;
}

class AssetDatabaseTest : public ::testing::Test {
 protected:
  // The hook log is shared by the tests, so entries of an earlier one would spoil the exact
  // comparisons.
  void SetUp() override { HookLog().clear(); }
  engine::Runtime rt;
};

TEST_F(AssetDatabaseTest, AssetsActivateByFilePathThenFileOrderAfterAllAreRead) {
  // B1 refers to A1 in another file, and A1 to B0, which comes later in its own file, so
  // references can only be resolved after all files are read. B1 standing before B0 tells file
  // order from name order. The text file under notes must not count as a fault.
  auto db = Memory({
      {"assets/b.json", R"({"assets": [{"type": "TestCounter", "name": "B1", "fields": {"val": 1, "next": "A1"}},
                                       {"type": "TestCounter", "name": "B0"}]})"},
      {"assets/a/z.json", R"({"assets": [{"type": "TestCounter", "name": "A1", "fields": {"next": "B0"}}]})"},
      {"assets/A.json", R"({"assets": [{"type": "TestCounter", "name": "Upper"}]})"},
      {"notes/readme.txt", "not content"},
  });
  ASSERT_TRUE(db.LoadAssets(rt)) << Faults(db);
  // Byte order of paths: "assets/A.json" < "assets/a/z.json" < "assets/b.json".
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"OnEnable:Upper", "OnEnable:A1", "OnEnable:B1", "OnEnable:B0"}));
  auto* b1 = rt.FindAsset<Counter>("B1");
  ASSERT_NE(b1, nullptr);
  EXPECT_EQ(b1->val, 1);
  EXPECT_EQ(b1->next, rt.FindAsset<Counter>("A1"));
  EXPECT_EQ(b1->next->next, rt.FindAsset<Counter>("B0"));  // forward references across files
  // A loaded asset can be traced back to its file and to its place in the JSON.
  ASSERT_NE(db.Locate(b1), nullptr);
  EXPECT_EQ(db.Locate(b1)->file, "assets/b.json");
  EXPECT_EQ(db.Locate(b1)->path, "$.assets[0]");
}

TEST_F(AssetDatabaseTest, AFileWithAFaultLoadsNothingAndTakesItsDependentsOut) {
  engine::LogCapture log;
  // Added to the runtime directly, so it comes from no file: one content asset refers to it and
  // another tries to take its name.
  auto* kept = rt.AddAsset(std::make_unique<Counter>());
  kept->setName("Kept");
  kept->val = 5;
  // The faults spread as follows: "Bad" takes its whole file out, and "Good" with it, so "Dep",
  // which needs "Good", goes too. "Fine" refers only to the asset already in the runtime and
  // stays. The file with a second "Kept" is refused and does not overwrite the value 5.
  auto db = Memory({
      {"assets/1-bad.json", R"({"assets": [{"type": "TestCounter", "name": "Good"},
                                           {"type": "TestCounter", "name": "Bad", "fields": {"val": "x"}}]})"},
      {"assets/2-dependent.json",
       R"({"assets": [{"type": "TestCounter", "name": "Dep", "fields": {"next": "Good"}}]})"},
      {"assets/3-fine.json", R"({"assets": [{"type": "TestCounter", "name": "Fine", "fields": {"next": "Kept"}}]})"},
      {"assets/4-clash.json", R"({"assets": [{"type": "TestCounter", "name": "Kept", "fields": {"val": 9}}]})"},
  });
  EXPECT_FALSE(db.LoadAssets(rt));
  EXPECT_EQ(rt.FindAsset("Good"), nullptr);
  EXPECT_EQ(rt.FindAsset("Bad"), nullptr);
  EXPECT_EQ(rt.FindAsset("Dep"), nullptr);
  ASSERT_NE(rt.FindAsset<Counter>("Fine"), nullptr);
  EXPECT_EQ(rt.FindAsset<Counter>("Fine")->next, kept);
  EXPECT_EQ(kept->val, 5);
  // Just "Kept" and "Fine": nothing from a file that was left out may remain in the runtime.
  EXPECT_EQ(rt.assets().size(), 2u);
  // The whole text is compared, so a further fault, a missing one or another order fails as well.
  // The dependent's fault names the file that caused it.
  EXPECT_EQ(Faults(db),
            "assets/1-bad.json: $.assets[1].fields.val: expected int, found the string \"x\"\n"
            "assets/2-dependent.json: $.assets[0].fields.next: asset \"Good\" is left out: its file assets/1-bad.json "
            "has faults\n"
            "assets/4-clash.json: $.assets[0].name: duplicate asset name \"Kept\" (already loaded)\n");
}

// A name of no template is a fault that leaves its file in: the reference holds a template that
// cannot be built and whose fault names the file and the path, as one with faults in its file.
// Any other fault beside it still takes the file out.
TEST_F(AssetDatabaseTest, ANameOfNoTemplateIsAFaultThatLeavesItsFileIn) {
  engine::LogCapture log;
  // Both files name the missing template "Ghost". Only b.json also has a number where a counter is
  // expected, and that is what takes it out.
  auto db = Memory({
      {"templates/Crate.json", "{}"},
      {"assets/a.json", R"({"assets": [{"type": "TestSpawner", "name": "Lost", "fields": {"prefab": "Ghost"}},
                                       {"type": "TestSpawner", "name": "Found", "fields": {"prefab": "Crate"}}]})"},
      {"assets/b.json", R"({"assets": [{"type": "TestSpawner", "name": "Both",
                                        "fields": {"prefab": "Ghost", "counters": [1]}}]})"},
  });
  EXPECT_FALSE(db.LoadAssets(rt));  // b.json is out
  auto* lost = rt.FindAsset<datatest::Spawner>("Lost");
  ASSERT_NE(lost, nullptr);
  ASSERT_NE(rt.FindAsset<datatest::Spawner>("Found"), nullptr);
  EXPECT_EQ(rt.FindAsset("Both"), nullptr);
  // The reference tests as set although no such template exists; what tells it apart is the null
  // prototype and the fault text. Code that checks only the reference must therefore still expect
  // Instantiate to return null.
  ASSERT_TRUE(lost->prefab);
  EXPECT_EQ(lost->prefab.name(), "Ghost");
  EXPECT_EQ(lost->prefab.get()->prototype(), nullptr);
  EXPECT_EQ(lost->prefab.get()->fault(), "assets/a.json: $.assets[0].fields.prefab: no template named \"Ghost\"");
  EXPECT_EQ(engine::Instantiate(lost->prefab), nullptr);
  // The database itself does not list the missing name, so looking it up gives null.
  EXPECT_EQ(db.FindTemplate("Ghost"), nullptr);
  EXPECT_EQ(rt.FindAsset<datatest::Spawner>("Found")->prefab.get(), db.FindTemplate("Crate"));
  // The first cause is the fault that took a file out, here the wrong counter in b.json, and not
  // one of the missing template names.
  ASSERT_NE(db.firstCause(), nullptr);
  EXPECT_EQ(db.firstCause()->path, "$.assets[0].fields.counters[0]");
  EXPECT_NE(Faults(db).find("assets/a.json: $.assets[0].fields.prefab: no template named \"Ghost\"\n"),
            std::string::npos)
      << Faults(db);
  EXPECT_NE(Faults(db).find("assets/b.json: $.assets[0].fields.prefab: no template named \"Ghost\"\n"),
            std::string::npos)
      << Faults(db);

  // Alone, it lets the load succeed; a check still fails on it.
  auto only = [] {
    // Builds the same content anew, so that the load and the check each start without faults of
    // the other. The asset has a name of its own because the runtime already holds "Lost" and
    // "Found", and a repeated name would be a fault.
    return Memory({{"assets/a.json", R"({"assets": [{"type": "TestSpawner", "name": "S2",
                                                     "fields": {"prefab": "Ghost"}}]})"}});
  };
  auto loaded = only();
  loaded.setLogFaults(false);
  // Success and an empty fault list are two things: the load returns true with one fault recorded,
  // while Check below returns false for the same content.
  EXPECT_TRUE(loaded.LoadAssets(rt));
  EXPECT_EQ(loaded.errors().size(), 1u);
  auto checked = only();
  checked.setLogFaults(false);
  EXPECT_FALSE(checked.Check());
}
// One broken content and the fault it must give. File and path have to match exactly; the message
// only has to occur within the reported one, so a case can leave out the parser's own wording.
struct FaultCase {
  const char* what;
  Files files;
  const char* file;
  const char* path;
  const char* message;
};

TEST_F(AssetDatabaseTest, EveryKindOfFaultNamesFilePathAndExpectation) {
  // Left open after "fields": each case appends the fields object and then closes the asset, the
  // list and the file with }]}. With {} for the fields this gives a complete file holding one
  // counter named "Coins".
  const std::string asset = R"({"assets": [{"type": "TestCounter", "name": "Coins", "fields": )";
  // Where two files clash, the fault belongs to the later one in path order, and its message
  // points to the first. In the cycle of A and B it is reported in B, where the reference back to
  // A closes the loop.
  const FaultCase cases[] = {
      {"malformed JSON",
       {{"assets/a.json", R"({"assets": [{"type": "TestCounter",)"}},
       "assets/a.json",
       "$",
       "malformed JSON: parse error at line 1"},
      {"not an asset file",
       {{"assets/a.json", R"([1, 2])"}},
       "assets/a.json",
       "$",
       "expected an object with the member \"assets\", found array"},
      {"unknown asset type",
       {{"assets/a.json", R"({"assets": [{"type": "Nope", "name": "X"}]})"}},
       "assets/a.json",
       "$.assets[0].type",
       "unknown type \"Nope\" (expected a registered data asset type)"},
      {"component type as asset",
       {{"assets/a.json", R"({"assets": [{"type": "TestProbe", "name": "X"}]})"}},
       "assets/a.json",
       "$.assets[0].type",
       "\"TestProbe\" is a component type, not a data asset type"},
      {"missing name",
       {{"assets/a.json", R"({"assets": [{"type": "TestCounter"}]})"}},
       "assets/a.json",
       "$.assets[0]",
       "missing member \"name\""},
      {"unknown field",
       {{"assets/a.json", asset + R"({"vall": 1}}]})"}},
       "assets/a.json",
       "$.assets[0].fields.vall",
       "unknown field \"vall\"; expected one of: defaultValue, val, next"},
      {"unknown asset member",
       {{"assets/a.json", R"({"assets": [{"type": "TestCounter", "name": "C", "feilds": {}}]})"}},
       "assets/a.json",
       "$.assets[0].feilds",
       "unknown member \"feilds\" of an asset; expected one of: type, name, fields"},
      {"wrong kind",
       {{"assets/a.json", asset + R"({"val": [1]}}]})"}},
       "assets/a.json",
       "$.assets[0].fields.val",
       "expected int, found an array of 1"},
      {"reference to no asset",
       {{"assets/a.json", asset + R"({"next": "Ghost"}}]})"}},
       "assets/a.json",
       "$.assets[0].fields.next",
       "no asset named \"Ghost\" (expected asset of type TestCounter)"},
      {"reference to no template",
       {{"assets/a.json", R"({"assets": [{"type": "TestSpawner", "name": "S", "fields": {"prefab": "Ghost"}}]})"}},
       "assets/a.json",
       "$.assets[0].fields.prefab",
       "no template named \"Ghost\""},
      {"duplicate asset name",
       {{"assets/a.json", asset + "{}}]}"},
        {"assets/b.json", R"({"assets": [{"type": "TestCounter", "name": "Coins"}]})"}},
       "assets/b.json",
       "$.assets[0].name",
       "duplicate asset name \"Coins\" (first defined in assets/a.json at $.assets[0])"},
      {"duplicate template name",
       {{"templates/a/Crate.json", "{}"}, {"templates/b/Crate.json", "{}"}},
       "templates/b/Crate.json",
       "$",
       "duplicate template name \"Crate\" (also templates/a/Crate.json)"},
      {"template cycle",
       {{"templates/A.json", R"({"children": [{"template": "B"}]})"},
        {"templates/B.json", R"({"children": [{"name": "Inner", "children": [{"template": "A"}]}]})"}},
       "templates/B.json",
       "$.children[0].children[0].template",
       "templates nest in a cycle: A -> B -> A"},
      {"template nesting itself",
       {{"templates/Self.json", R"({"children": [{"template": "Self"}]})"}},
       "templates/Self.json",
       "$.children[0].template",
       "templates nest in a cycle: Self -> Self"},
      {"unknown component type",
       {{"templates/T.json", R"({"components": [{"type": "Rigidbodyy"}]})"}},
       "templates/T.json",
       "$.components[0].type",
       "unknown type \"Rigidbodyy\" (expected a registered component type; did you mean \"Rigidbody\"?)"},
      {"reference to no object",
       {{"templates/T.json", R"({"components": [{"type": "TestProbe", "fields": {"other": "nobody"}}]})"}},
       "templates/T.json",
       "$.components[0].fields.other",
       "no object or component with id \"nobody\" in this file (expected reference to GameObject)"},
      {"reference to an object without that component",
       {{"templates/T.json", R"({"id": "root", "components": [{"type": "TestProbe", "fields": {"peer": "root"}}],
                                  "children": [{"id": "bare"}]})"},
        {"scene.json", R"({"objects": [{"components": [{"type": "TestProbe", "fields": {"peer": "m"}}]},
                                       {"components": [{"type": "TestMarker", "id": "m"}]}]})"}},
       "scene.json",
       "$.objects[0].components[0].fields.peer",
       "\"m\" is a TestMarker, expected reference to TestProbe"},
      {"duplicate id",
       {{"scene.json", R"({"objects": [{"id": "x"}, {"id": "x"}]})"}},
       "scene.json",
       "$.objects[1].id",
       "duplicate id \"x\" (first used at $.objects[0])"},
      {"unknown object member",
       {{"scene.json", R"({"objects": [{"childs": []}]})"}},
       "scene.json",
       "$.objects[0].childs",
       "unknown member \"childs\" of a game object; expected one of: name, id, tag, active, transform, components, "
       "children"},
      {"scene instance of no template",
       {{"scene.json", R"({"objects": [{"template": "Level9"}]})"}},
       "scene.json",
       "$.objects[0].template",
       "no template named \"Level9\""},
      {"instance of a broken template",
       {{"templates/T.json", R"({"active": "yes"})"}, {"scene.json", R"({"objects": [{"template": "T"}]})"}},
       "scene.json",
       "$.objects[0].template",
       "template \"T\" has faults (see templates/T.json)"},
      {"transform value of the wrong kind",
       {{"scene.json", R"({"objects": [{"transform": {"localScale": 2}}]})"}},
       "scene.json",
       "$.objects[0].transform.localScale",
       "expected Vector3 {x, y, z}, found the number 2"},
      {"transform type that is no transform",
       {{"scene.json", R"({"objects": [{"transform": {"type": "TestProbe"}}]})"}},
       "scene.json",
       "$.objects[0].transform.type",
       "\"TestProbe\" is not a transform type"},
      {"unknown transform type",
       {{"scene.json", R"({"objects": [{"transform": {"type": "recttransform"}}]})"}},
       "scene.json",
       "$.objects[0].transform.type",
       "unknown type \"recttransform\" (expected a registered transform type; did you mean \"RectTransform\"?)"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new database for each case, so faults cannot carry over to the next one.
    auto db = Memory(c.files);
    // These faults are expected and would only fill the log.
    db.setLogFaults(false);
    EXPECT_FALSE(db.Check());
    // One matching fault is enough, since a broken content may report others too, such as the
    // template's own beside that of the scene using it.
    bool found = false;
    for (auto& e : db.errors())
      found = found || (e.file == c.file && e.path == c.path && e.message.find(c.message) != std::string::npos);
    EXPECT_TRUE(found) << "faults were:\n" << Faults(db);
  }
}

TEST_F(AssetDatabaseTest, TheSceneIsPlacedWithReferencesAndTemplateInstances) {
  // The scene covers the ways of writing and linking: vectors as objects and as arrays, ids used
  // before the object carrying them appears, a reference from a component to itself, and an
  // instance that changes the name and position of its template but keeps its tag and its child.
  auto db = Memory({
      {"assets/values.json", R"({"assets": [{"type": "TestCounter", "name": "Score", "fields": {"val": 3}}]})"},
      {"templates/Crate.json", R"({"tag": "Obstacle", "components": [{"type": "TestProbe", "fields": {"value": 1}}],
                                   "children": [{"name": "Lid", "active": false}]})"},
      {"scene.json", R"({"objects": [
        {"name": "Root", "id": "root",
         "transform": {"localPosition": {"x": 1, "y": 2, "z": 3}, "localEulerAngles": [0, 90, 0]},
         "components": [{"type": "TestProbe", "id": "rootProbe",
                         "fields": {"value": 5, "other": "crate", "peer": "crate", "mark": "crate",
                                    "peers": ["rootProbe", "crate"], "counter": "Score"}}],
         "children": [{"template": "Crate", "id": "crate", "name": "Crate #1",
                       "transform": {"localPosition": [0, 0, 10]}}]},
        {"name": "Second", "active": false, "components": [{"type": "TestProbe", "enabled": false}]}
      ]})"},
  });
  ASSERT_TRUE(db.Load(rt)) << Faults(db);
  // Asserted before the roots are indexed, because going on with fewer would read past the end of
  // the list.
  ASSERT_EQ(rt.activeScene().rootObjects().size(), 2u);
  engine::GameObject* root = rt.activeScene().rootObjects()[0];
  EXPECT_EQ(root->name(), "Root");
  EXPECT_NEAR(root->transform()->position().y, 2, 1e-5);
  EXPECT_NEAR(root->transform()->eulerAngles().y, 90, 1e-3);
  ASSERT_EQ(root->transform()->childCount(), 1);
  engine::GameObject* crate = root->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(crate->name(), "Crate #1");
  EXPECT_EQ(crate->tag(), "Obstacle");
  EXPECT_NEAR(crate->transform()->localPosition().z, 10, 1e-5);
  // The inactive state set inside the template reaches the instance's child.
  EXPECT_FALSE(crate->transform()->GetChild(0)->gameObject()->activeSelf());
  auto* p = root->GetComponent<Probe>();
  EXPECT_EQ(p->value, 5);
  // One id, "crate", gives three different things according to the type of the field: the object,
  // its Probe and its transform.
  EXPECT_EQ(p->other.get(), crate);
  EXPECT_EQ(p->peer.get(), crate->GetComponent<Probe>());
  EXPECT_EQ(p->mark.get(), crate->transform());
  ASSERT_EQ(p->peers.size(), 2u);
  EXPECT_EQ(p->peers[0].get(), p);
  EXPECT_EQ(p->counter, rt.FindAsset<Counter>("Score"));
  // The template's own value is still 1; the 5 belongs to the root's Probe.
  EXPECT_EQ(crate->GetComponent<Probe>()->value, 1);
  EXPECT_FALSE(rt.activeScene().rootObjects()[1]->GetComponent<Probe>()->enabled());
  // Hooks ran at placement, in hierarchy order; the inactive object ran none.
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"OnEnable:Score", "Awake:Root", "OnEnable:Root", "Awake:Crate #1",
                                                 "OnEnable:Crate #1"}));
}

TEST_F(AssetDatabaseTest, ASceneWithAFaultPlacesNothingAndTemplatesFailOnlyWhenUsed) {
  engine::LogCapture log;
  // The first object is fine and the second has a string where an int is expected, which shows
  // whether a scene is placed in part. The broken template is used by neither.
  auto db = Memory({
      {"templates/Broken.json", R"({"components": [{"type": "TestProbe", "fields": {"value": true}}]})"},
      {"templates/Fine.json", R"({"components": [{"type": "TestProbe"}]})"},
      {"scene.json", R"({"objects": [{"name": "Ok", "components": [{"type": "TestProbe"}]},
                                     {"name": "Bad", "components": [{"type": "TestProbe", "fields": {"value": "1"}}]}]})"},
  });
  EXPECT_FALSE(db.Load(rt));
  // Not even the good object is placed, and the empty hook log shows that it was not woken for a
  // moment either.
  EXPECT_TRUE(rt.activeScene().rootObjects().empty());
  EXPECT_TRUE(HookLog().empty());
  // The comparison is exact, so it also shows that loading did not report the unused broken
  // template.
  ASSERT_EQ(log.texts(engine::LogLevel::Error),
            (std::vector<std::string>{
                "scene.json: $.objects[1].components[0].fields.value: expected int, found the string \"1\""}));
  // Templates are read when first used.
  EXPECT_FALSE(db.FindTemplate("Broken")->built());
  EXPECT_FALSE(db.FindTemplate("Broken")->failed());
  // The first use builds the template; a broken one yields null and from then on counts as failed.
  EXPECT_NE(engine::Instantiate(*db.FindTemplate("Fine")), nullptr);
  EXPECT_EQ(engine::Instantiate(*db.FindTemplate("Broken")), nullptr);
  EXPECT_TRUE(db.FindTemplate("Broken")->failed());
  // Or all at once, as a game does at load.
  engine::AssetDatabase again(engine::ContentSource::Memory({
      {"templates/Broken.json", R"({"components": [{"type": "TestProbe", "fields": {"value": true}}]})"},
      {"templates/Fine.json", R"({"components": [{"type": "TestProbe"}]})"},
  }));
  // One broken template makes the result false but does not stop the good one from being built.
  EXPECT_FALSE(again.BuildTemplates());
  EXPECT_TRUE(again.FindTemplate("Fine")->built());
  EXPECT_TRUE(again.FindTemplate("Broken")->failed());
}

// A staged scene is built and checked but runs nothing until it is placed.
TEST_F(AssetDatabaseTest, AStagedSceneWakesOnlyWhenPlaced) {
  auto db = Memory({{"scene.json", R"({"objects": [{"name": "Root", "components": [{"type": "TestProbe"}]}]})"}});
  // Assets come first, then staging, then placing; the scene stays outside the runtime until the
  // last of these.
  ASSERT_TRUE(db.LoadAssets(rt)) << Faults(db);
  ASSERT_TRUE(db.StageScene()) << Faults(db);
  EXPECT_TRUE(rt.activeScene().rootObjects().empty());
  EXPECT_TRUE(HookLog().empty());
  db.PlaceScene(rt);
  ASSERT_EQ(rt.activeScene().rootObjects().size(), 1u);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"Awake:Root", "OnEnable:Root"}));
  // Placing uses up the staged scene, so a second call adds no second copy.
  db.PlaceScene(rt);  // nothing is left staged
  EXPECT_EQ(rt.activeScene().rootObjects().size(), 1u);
}

}  // namespace

namespace {

TEST(DataErrorTest, ControlCharactersFromTheContentAreShownEscapedOnOneLine) {
  engine::Runtime rt;
  // The doubled backslashes leave the escapes to the JSON parser, which turns them into a real
  // line break and a real escape character within the member name.
  auto db = Memory({{"assets/a.json", "{\"assets\": [], \"a\\nb\\u001b[2J\": 1}"}});
  db.setLogFaults(false);
  EXPECT_FALSE(db.Check());
  ASSERT_EQ(db.errors().size(), 1u);
  EXPECT_EQ(db.errors()[0].path, "$[\"a\nb\x1b[2J\"]");  // the fault keeps the name as it is
  // Only the printed form is escaped again, in the path and in the message alike. A raw line break
  // would split the fault over two lines, and a terminal would act on the escape character.
  EXPECT_EQ(db.errors()[0].ToString(),
            "assets/a.json: $[\"a\\nb\\u001b[2J\"]: unknown member \"a\\nb\\u001b[2J\" of an asset file; expected one "
            "of: assets");
}

}  // namespace
