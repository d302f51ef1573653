/*
 * Checks how fields listed by VisitFields travel to and from JSON. A Kitchen asset with many kinds
 * of field is written, parsed, read back and copied, and the results are compared as JSON so that
 * a change in an unrelated field shows too. Further tests cover partial input, faults with their
 * paths and messages, the compact save format used for variables, and the parser's own limits.
 * References go through the Refs helper, which turns names into objects when reading and objects
 * into names when writing, so both directions must agree on the same names.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/FieldCopy.h"
#include "engine/data/FieldJson.h"
#include "engine/data/TypeRegistry.h"

namespace {

// Has a name table below, so it is written by name; reading also takes the integer, but a value
// outside the table, such as 7, is a fault.
enum class Part : int32_t { Head = 0, Arm = 1, Feet = 2, Torso = 3 };
enum class Mode : int32_t { Off = 0, Slow = 1, Fast = 2 };  // stored as its integer value

}  // namespace

// The specialization must come before the first use that would instantiate the template for Part,
// so it stands ahead of Kitchen. The order of the entries is the order in which the error message
// lists the names.
template <>
struct engine::EnumNames<Part> {
  static constexpr engine::EnumEntry entries[] = {{"Head", 0}, {"Arm", 1}, {"Feet", 2}, {"Torso", 3}};
};

namespace field_json_test {

// A plain nested struct: its members get their own step in the path, as in $.ranges[0].mix. It has
// no constructor, which lets the tests assign it from a braced list.
struct Range {
  float min = 0, max = 1;
  void VisitFields(engine::FieldVisitor& v) {
    v.Field("min", min);
    v.Field("max", max);
  }
};

// Has no fields of its own; what matters is that it is a different asset type from Kitchen, so a
// reference to the wrong type can be told apart.
class JsonTarget : public engine::DataAsset {};

// One field of every supported kind.
class Kitchen : public engine::DataAsset {
 public:
  bool flag = false;
  int32_t count = 0;
  float mass = 1;
  double precise = 0;
  std::string label;
  Part part = Part::Head;
  Mode mode = Mode::Off;
  engine::Vector2 v2;
  engine::Vector3 v3;
  engine::Vector4 v4;
  engine::Quaternion turn;
  engine::Color tint;
  engine::AnimationCurve curve;
  // Starts with one element, so reading an empty list has to clear the vector; with an empty
  // default, a read that did nothing would pass as well.
  std::vector<float> weights{9};
  std::vector<std::string> names;
  std::vector<std::vector<int32_t>> grid;
  // The length is part of the type, so a list of two values is a fault rather than a partial fill.
  std::array<int32_t, 3> slots{};
  std::array<engine::Vector2, 2> corners{};
  float pair[2] = {0, 0};
  Range range;
  std::vector<Range> ranges;
  JsonTarget* target = nullptr;
  std::vector<JsonTarget*> targets;
  engine::TemplateRef prefab;
  engine::Handle<engine::GameObject> object;
  engine::Handle<engine::Transform> transform;

  // The names here are the JSON member names, and the order shows in the unknown field message,
  // which is expected to begin with flag, count, mass. Putting a new field ahead of those breaks
  // that case.
  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("flag", flag);
    v.Field("count", count);
    v.Field("mass", mass);
    v.Field("precise", precise);
    v.Field("label", label);
    v.Field("part", part);
    v.Field("mode", mode);
    v.Field("v2", v2);
    v.Field("v3", v3);
    v.Field("v4", v4);
    v.Field("turn", turn);
    v.Field("tint", tint);
    v.Field("curve", curve);
    v.Field("weights", weights);
    v.Field("names", names);
    v.Field("grid", grid);
    v.Field("slots", slots);
    v.Field("corners", corners);
    v.Field("pair", pair);
    v.Field("range", range);
    v.Field("ranges", ranges);
    v.Field("target", target);
    v.Field("targets", targets);
    v.Field("prefab", prefab);
    v.Field("object", object);
    v.Field("transform", transform);
  }
};

// The shape of a reactive variable's stored fields.
template <class T>
class TestVariable : public engine::DataAsset {
 public:
  // The braces value-initialize, so the numeric variables start at zero and the save tests can
  // rely on "defaultValue":0.
  T defaultValue{};
  T val{};
  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("defaultValue", defaultValue);
    v.Field("val", val);
  }
};
using TestIntVariable = TestVariable<int32_t>;
using TestFloatVariable = TestVariable<float>;
using TestStringVariable = TestVariable<std::string>;
using TestVector3Variable = TestVariable<engine::Vector3>;

}  // namespace field_json_test

using namespace field_json_test;

// The registered names, not the C++ ones, appear in messages such as "is a FieldJsonKitchen,
// expected asset of type FieldJsonTarget".
ENGINE_REGISTER_TYPE_AS(field_json_test::Kitchen, "FieldJsonKitchen")
ENGINE_REGISTER_TYPE_AS(field_json_test::JsonTarget, "FieldJsonTarget")

namespace {

// Resolves and names the few things the kitchen refers to.
struct Refs : engine::ReferenceResolver, engine::ReferenceNamer {
  JsonTarget* asset = nullptr;
  const engine::Template* tpl = nullptr;
  engine::GameObject* body = nullptr;
  // Names other than the known one give null, which the reader reports as a fault; the "Nobody",
  // "Barrel" and "head" cases depend on this.
  engine::DataAsset* FindAsset(std::string_view n) const override { return n == "Target" ? asset : nullptr; }
  const engine::Template* FindTemplate(std::string_view n) const override { return n == "Crate" ? tpl : nullptr; }
  engine::Object* FindObject(std::string_view id) const override { return id == "body" ? body : nullptr; }
  // The object and its transform share one id, while FindObject returns the game object for it.
  // Reading a transform handle must therefore get from the object to its transform.
  std::string ObjectId(const engine::Object& o) const override {
    return &o == body || &o == body->transform() ? "body" : "";
  }
};

class FieldJsonTest : public ::testing::Test {
 protected:
  // The asset's name must equal the one FindAsset accepts, or a written reference could not be
  // read back. Refs holds plain pointers into the fixture, which owns the objects.
  void SetUp() override {
    target.setName("Target");
    refs.asset = &target;
    refs.tpl = db.FindTemplate("Crate");
    ASSERT_NE(refs.tpl, nullptr);
    body.reset(engine::GameObject::CreateDetached("Body"));
    refs.body = body.get();
  }
  // Members are destroyed in reverse order, so the runtime, declared first, outlives the database
  // and the detached body.
  engine::Runtime rt;
  JsonTarget target;
  // The template's JSON is empty, so its name Crate comes from the file name.
  engine::AssetDatabase db{engine::ContentSource::Memory({{"templates/Crate.json", "{}"}})};
  std::unique_ptr<engine::GameObject> body;
  Refs refs;
};

// The expected text covers just the named field, and a field may appear in several cases, as curve
// and weights do.
struct RoundTrip {
  const char* field;
  std::function<void(Kitchen&, Refs&)> set;
  const char* json;  // how the field is written
};

// Each case goes through three comparisons: the field's text against the expected one, the object
// read back from the full text, and a direct copy. The last two are compared by writing them
// again, which covers the references as well.
TEST_F(FieldJsonTest, EveryFieldKindRoundTripsThroughJsonAndCopies) {
  const RoundTrip cases[] = {
      {"flag", [](Kitchen& k, Refs&) { k.flag = true; }, "true"},
      {"count", [](Kitchen& k, Refs&) { k.count = -2147483647 - 1; }, "-2147483648"},
      {"mass", [](Kitchen& k, Refs&) { k.mass = 0.1f; }, "0.1"},
      {"precise", [](Kitchen& k, Refs&) { k.precise = 0.1 + 0.2; }, "0.30000000000000004"},
      {"label", [](Kitchen& k, Refs&) { k.label = "say \"hi\"\n\t\\ caf\xc3\xa9 \x7f"; },
       R"("say \"hi\"\n\t\\ caf\u00e9 \u007f")"},
      {"part", [](Kitchen& k, Refs&) { k.part = Part::Torso; }, R"("Torso")"},
      {"mode", [](Kitchen& k, Refs&) { k.mode = Mode::Fast; }, "2"},
      {"v2",
       [](Kitchen& k, Refs&) {
         k.v2 = {1.5f, -2};
       },
       R"({"x":1.5,"y":-2.0})"},
      {"v3",
       [](Kitchen& k, Refs&) {
         k.v3 = {1, 2, 3};
       },
       R"({"x":1.0,"y":2.0,"z":3.0})"},
      {"v4",
       [](Kitchen& k, Refs&) {
         k.v4 = {1, 2, 3, 4};
       },
       R"({"x":1.0,"y":2.0,"z":3.0,"w":4.0})"},
      {"turn",
       [](Kitchen& k, Refs&) {
         // Floats are written with the shortest digits that give the same float back, so 0.6f
         // appears as 0.6 and not as its longer double expansion.
         k.turn = {0, 0.6f, 0, 0.8f};
       },
       R"({"x":0.0,"y":0.6,"z":0.0,"w":0.8})"},
      {"tint",
       [](Kitchen& k, Refs&) {
         k.tint = {1, 0.5f, 0.25f, 0};
       },
       R"({"r":1.0,"g":0.5,"b":0.25,"a":0.0})"},
      {"curve", [](Kitchen& k, Refs&) { k.curve = engine::AnimationCurve::Stock(engine::Ease::OutBack); },
       R"("OutBack")"},
      {"curve",
       [](Kitchen& k, Refs&) {
         // The keys are given with time 1 first and come out sorted by time, so the text starts
         // with the key at 0. The four numbers are time, value, in tangent and out tangent.
         k.curve = engine::AnimationCurve({{1, 2, 0, 0.5f}, {0, 0, 1, 1}});
       },
       R"([{"time":0.0,"value":0.0,"inTangent":1.0,"outTangent":1.0},{"time":1.0,"value":2.0,"inTangent":0.0,"outTangent":0.5}])"},
      {"weights", [](Kitchen& k, Refs&) { k.weights = {}; }, "[]"},
      {"weights",
       [](Kitchen& k, Refs&) {
         k.weights = {1, 2.5f, 3};
       },
       "[1.0,2.5,3.0]"},
      {"names",
       [](Kitchen& k, Refs&) {
         // An empty string is an element of its own and must not be dropped.
         k.names = {"a", ""};
       },
       R"(["a",""])"},
      {"grid",
       [](Kitchen& k, Refs&) {
         k.grid = {{1}, {}, {2, 3}};
       },
       "[[1],[],[2,3]]"},
      {"slots",
       [](Kitchen& k, Refs&) {
         k.slots = {1, 2, 3};
       },
       "[1,2,3]"},
      {"corners",
       [](Kitchen& k, Refs&) {
         // The outer braces are for std::array, the next for the array inside it, and the
         // innermost for the two vectors.
         k.corners = {{{1, 2}, {3, 4}}};
       },
       R"([{"x":1.0,"y":2.0},{"x":3.0,"y":4.0}])"},
      {"pair",
       [](Kitchen& k, Refs&) {
         k.pair[0] = 7;
         k.pair[1] = -1;
       },
       "[7.0,-1.0]"},
      {"range",
       [](Kitchen& k, Refs&) {
         k.range = {0.5f, 2};
       },
       R"({"min":0.5,"max":2.0})"},
      {"ranges",
       [](Kitchen& k, Refs&) {
         k.ranges = {{0, 1}, {2, 3}};
       },
       R"([{"min":0.0,"max":1.0},{"min":2.0,"max":3.0}])"},
      {"target", [](Kitchen& k, Refs& r) { k.target = r.asset; }, R"("Target")"},
      {"targets",
       [](Kitchen& k, Refs& r) {
         // A null pointer keeps its place in the list and is written as null, not as an empty
         // name.
         k.targets = {r.asset, nullptr};
       },
       R"(["Target",null])"},
      {"prefab", [](Kitchen& k, Refs& r) { k.prefab = engine::TemplateRef(r.tpl); }, R"("Crate")"},
      {"object", [](Kitchen& k, Refs& r) { k.object = r.body; }, R"("body")"},
      {"transform", [](Kitchen& k, Refs& r) { k.transform = r.body->transform(); }, R"("body")"},
  };
  engine::ReadOptions options;
  // Needed for the reference fields, which are stored as names and have to be looked up again.
  options.resolver = &refs;
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.field);
    Kitchen original;
    c.set(original, refs);
    engine::Json written = engine::WriteFields(original, &refs);
    EXPECT_EQ(engine::WriteJsonText(written[c.field]), c.json);

    // Read from text into a fresh object.
    engine::DataErrors errors("kitchen.json");
    auto parsed = engine::ParseJson(engine::WriteJsonText(written), errors);
    ASSERT_TRUE(parsed) << errors.ToString();
    Kitchen read;
    ASSERT_TRUE(engine::ReadFields(read, *parsed, errors, "$", options)) << errors.ToString();
    EXPECT_EQ(engine::WriteFields(read, &refs), written);

    Kitchen copy;
    // The destination comes first. No resolver is passed, so references are carried over without a
    // lookup by name.
    engine::CopyFields(copy, original);
    EXPECT_EQ(engine::WriteFields(copy, &refs), written);
  }
}

TEST_F(FieldJsonTest, ReadingIsMemberByMemberAndAcceptsAlternativeForms) {
  Kitchen k;
  // These starting values show what a partial read keeps: v3 goes from 1, 2, 3 to 1, 9, 3 because
  // just y is given, and range goes from 4, 5 to 4, 6.
  k.count = 5;
  k.v3 = {1, 2, 3};
  k.range = {4, 5};
  engine::DataErrors errors;
  auto json = engine::ParseJson(
      R"({"mass": 2, "v3": {"y": 9}, "v2": [3, 4], "range": {"max": 6}, "part": 1, "mode": 1, "count": 3.0})", errors);
  ASSERT_TRUE(json);
  ASSERT_TRUE(engine::ReadFields(k, *json, errors)) << errors.ToString();
  EXPECT_EQ(k.mass, 2.0f);                    // a JSON integer for a float
  EXPECT_EQ(k.v3, engine::Vector3(1, 9, 3));  // absent members keep their value
  EXPECT_EQ(k.v2, engine::Vector2(3, 4));     // an array for a vector
  EXPECT_EQ(k.range.min, 4.0f);
  EXPECT_EQ(k.range.max, 6.0f);
  EXPECT_EQ(k.part, Part::Arm);  // a named enum by its integer
  EXPECT_EQ(k.mode, Mode::Slow);
  EXPECT_EQ(k.count, 3);  // an integral number for an int
}

TEST_F(FieldJsonTest, AFaultLeavesEveryFieldUnchangedAndIsNamedByPath) {
  struct Bad {
    const char* json;
    const char* path;
    // A fragment to be found within the message, whereas the path must match exactly.
    const char* message;
  };
  // Several cases put a valid "count": 1 ahead of the bad member, so a reader that stored values
  // as it went would be caught. The range cases lie just outside the types: 3000000000 is above
  // the int32 limit of 2147483647, and 1e39 is above the largest float, about 3.4e38.
  const Bad cases[] = {
      {R"({"count": 1, "mass": "heavy"})", "$.mass", "expected float, found the string \"heavy\""},
      {R"({"count": 1, "flag": 1})", "$.flag", "expected bool, found the number 1"},
      {R"({"count": 2.5})", "$.count", "expected int, found the number 2.5"},
      {R"({"count": 3000000000})", "$.count", "expected int, found the number 3000000000 (out of range)"},
      {R"({"mass": 1e39})", "$.mass", "(out of range)"},
      {R"({"count": 1, "weights": [1, "x"]})", "$.weights[1]", "expected float, found the string \"x\""},
      {R"({"slots": [1, 2]})", "$.slots", "expected array of 3 int, found an array of 2"},
      {R"({"ranges": [{"min": 0, "mix": 1}]})", "$.ranges[0].mix", "unknown field \"mix\"; expected one of: min, max"},
      {R"({"v3": {"x": 1, "q": 2}})", "$.v3.q", "unknown member \"q\" of Vector3 {x, y, z}"},
      {R"({"part": "Knee"})", "$.part", "expected enum Part (one of Head, Arm, Feet, Torso, or its integer value)"},
      {R"({"part": 7})", "$.part", "expected enum Part"},
      {R"({"curve": "EaseOut"})", "$.curve",
       "expected easing curve (Linear, InBack, OutBack, OutQuad, InOutSine, or a list of keys"},
      {R"({"curve": "Curve"})", "$.curve", "expected easing curve"},
      {R"({"curve": [{"time": 0}]})", "$.curve[0]", "curve key without \"value\""},
      {R"({"curve": [{"time": 0, "value": 1, "slope": 2}]})", "$.curve[0].slope",
       "unknown member \"slope\" of a curve key"},
      {R"({"curve": [{"time": 0.5, "value": 0}, {"time": 0.5, "value": 1}]})", "$.curve[1].time",
       "two keys of the curve at time 0.5 (keys 0 and 1)"},
      {R"({"count": 1, "weight": 2})", "$.weight", "unknown field \"weight\"; expected one of: flag, count, mass"},
      {R"({"target": "Nobody"})", "$.target", "no asset named \"Nobody\" (expected asset of type FieldJsonTarget)"},
      {R"({"target": 3})", "$.target", "expected the name of an asset of type FieldJsonTarget, found the number 3"},
      {R"({"prefab": "Barrel"})", "$.prefab", "no template named \"Barrel\""},
      {R"({"object": "head"})", "$.object", "no object or component with id \"head\" in this file"},
  };
  engine::ReadOptions options;
  options.resolver = &refs;
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.json);
    Kitchen k;
    // Differs from both the default and the counts in the cases, so a partly applied read changes
    // the JSON compared at the end.
    k.count = 42;
    engine::Json before = engine::WriteFields(k, &refs);
    engine::DataErrors errors("k.json");
    auto json = engine::ParseJson(c.json, errors);
    ASSERT_TRUE(json);
    EXPECT_FALSE(engine::ReadFields(k, *json, errors, "$", options));
    ASSERT_EQ(errors.size(), 1u) << errors.ToString();
    EXPECT_EQ(errors.errors()[0].path, c.path);
    EXPECT_NE(errors.errors()[0].message.find(c.message), std::string::npos) << errors.errors()[0].message;
    EXPECT_EQ(engine::WriteFields(k, &refs), before);
  }
}

TEST_F(FieldJsonTest, WrongAssetTypeIsRejected) {
  // Answers any name with a Kitchen, which is a valid asset but no JsonTarget, so the lookup
  // succeeds and the type check has to refuse it. The cast is needed because the method is const
  // and returns a mutable pointer.
  struct Other : engine::ReferenceResolver {
    Kitchen other;
    engine::DataAsset* FindAsset(std::string_view) const override { return const_cast<Kitchen*>(&other); }
  } resolver;
  engine::ReadOptions options;
  options.resolver = &resolver;
  Kitchen k;
  engine::DataErrors errors;
  EXPECT_FALSE(engine::ReadFields(k, engine::Json::parse(R"({"target": "Pantry"})"), errors, "$", options));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.errors()[0].message,
            "asset \"Pantry\" is a FieldJsonKitchen, expected asset of type FieldJsonTarget");
}

// The exact strings fix the member order, the lack of spaces and the ".0" on whole floats.
TEST(SaveFieldsTest, VariablesWriteDefaultValueThenValWithoutWhiteSpace) {
  TestIntVariable currency;
  currency.val = 150;
  EXPECT_EQ(engine::ToJsonString(currency), R"({"defaultValue":0,"val":150})");
  TestFloatVariable speed;
  speed.defaultValue = 0.5f;
  EXPECT_EQ(engine::ToJsonString(speed), R"({"defaultValue":0.5,"val":0.0})");
  TestVector3Variable spot;
  spot.val = {1, 2, 3};
  EXPECT_EQ(engine::ToJsonString(spot),
            R"({"defaultValue":{"x":0.0,"y":0.0,"z":0.0},"val":{"x":1.0,"y":2.0,"z":3.0}})");
}

// Unlike ReadFields, which faults on an unknown member, this call ignores it. The rest is strict:
// with defaultValue 5 and a bad val, the valid 5 is not stored either and the variable stays at 1
// and 2. The value 4294967296 is 2 to the power of 32, which would wrap to 0 if it were cut to 32
// bits instead of refused.
TEST(SaveFieldsTest, OverwriteFromJsonIsMemberByMemberAndAllOrNothing) {
  struct Case {
    const char* text;
    bool ok;
    int32_t defaultValue, val;  // after overwriting {defaultValue 1, val 2}
  };
  const Case cases[] = {
      {R"({"defaultValue":3,"val":7})", true, 3, 7},
      {R"({"val":9})", true, 1, 9},
      {R"({"val":9,"retired":true})", true, 1, 9},  // members naming no field are ignored
      {R"({"val":4.0})", true, 1, 4},
      {R"({})", true, 1, 2},
      {R"({"defaultValue":5,"val":"x"})", false, 1, 2},
      {R"({"val":4294967296})", false, 1, 2},
      {R"({"val":)", false, 1, 2},
      {R"([1,2])", false, 1, 2},
      {"", false, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TestIntVariable v;
    v.defaultValue = 1;
    v.val = 2;
    engine::Result<void> read = engine::OverwriteFromJson(v, c.text);
    EXPECT_EQ(read.ok(), c.ok) << (read ? "" : read.error());
    if (!read) {
      EXPECT_FALSE(read.error().empty());
    }
    EXPECT_EQ(v.defaultValue, c.defaultValue);
    EXPECT_EQ(v.val, c.val);
  }
}

TEST(SaveFieldsTest, FloatsAcceptAnyJsonNumberAndStringsSurviveEscaping) {
  // The first entry spells out std::pair because the element type is deduced from it; the others
  // convert to that type.
  for (auto [text, expected] : {std::pair{R"({"val":3})", 3.0f},
                                {R"({"val":-2.5e3})", -2500.0f},
                                {R"({"val":1E-2})", 0.01f},
                                {R"({"val":0.1})", 0.1f}}) {
    TestFloatVariable f;
    engine::Result<void> read = engine::OverwriteFromJson(f, text);
    ASSERT_TRUE(read) << text << ": " << read.error();
    // An exact comparison, so 0.1 in the text has to give the very same float as the literal 0.1f.
    EXPECT_EQ(f.val, expected) << text;
  }
  TestStringVariable s;
  s.val = "a \"quote\"\nand a line";
  std::string text = engine::ToJsonString(s);
  EXPECT_EQ(text, R"({"defaultValue":"","val":"a \"quote\"\nand a line"})");
  TestStringVariable back;
  engine::Result<void> read = engine::OverwriteFromJson(back, text);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(back.val, s.val);
}

// A repeated member is a fault even when both values are equal, as in the list case, and its path
// leads to the member inside the nested value. Syntax errors are reported at the root instead,
// with line and column in the message.
TEST(ParseJsonTest, MalformedTextAndRepeatedMembersAreFaults) {
  struct Case {
    const char* text;
    const char* path;
    const char* message;
  };
  const Case cases[] = {
      {"{\"a\": 1,}", "$", "malformed JSON: parse error at line 1, column 9"},
      {"", "$", "malformed JSON"},
      {"{\"a\": \"\xff\"}", "$", "malformed JSON"},
      {R"({"a": 1, "b": {"c": 1, "c": 2}})", "$.b.c", "member \"c\" is given more than once"},
      {R"({"list": [{}, {"x": 1, "x": 1}]})", "$.list[1].x", "member \"x\" is given more than once"},
  };
  const std::string deep = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  // The root object is level 1 and the array at $.a level 2, so each "[0]" adds one: 255 of them
  // reach level 257, the first beyond the limit of 256.
  const std::string deepPath = "$.a" + [] {
    std::string p;
    for (int i = 0; i < 255; ++i) p += "[0]";
    return p;
  }();
  const std::vector<Case> all = [&] {
    std::vector<Case> v(std::begin(cases), std::end(cases));
    // The case stores raw pointers, so both strings must stay alive and unchanged until the loop
    // ends.
    v.push_back({deep.c_str(), deepPath.c_str(), "values nest deeper than 256 levels"});
    return v;
  }();
  for (const Case& c : all) {
    // Shortened because the deep case is over 200000 characters long.
    SCOPED_TRACE(std::string(c.text).substr(0, 60));
    engine::DataErrors errors("f.json");
    EXPECT_FALSE(engine::ParseJson(c.text, errors));
    // One fault is expected even for the deep text, so parsing must not add another for each
    // further level.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.errors()[0].path, c.path);
    EXPECT_NE(errors.errors()[0].message.find(c.message), std::string::npos) << errors.errors()[0].message;
  }
}

}  // namespace
