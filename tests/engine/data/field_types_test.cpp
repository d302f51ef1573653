/*
 * Checks that the fields a type declares in VisitFields and the name it is registered under are
 * enough for the engine to describe it. A component with fields of many shapes is walked by a
 * visitor that notes names and kinds, and the registry is then asked to find, create and describe
 * the same types. Registration happens at namespace scope, so the tests need no setup of their
 * own.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"

namespace field_types_test {

enum class Part : int32_t { Head = 0, Arm = 1, Feet = 2 };

// Derives from nothing: a VisitFields member is enough to make a field of this type a Record,
// while a vector of it counts as a List.
struct Range {
  float min = 0, max = 1;
  void VisitFields(engine::FieldVisitor& v) {
    v.Field("min", min);
    v.Field("max", max);
  }
};

class SampleAsset : public engine::DataAsset {
 public:
  int32_t count = 0;
  void VisitFields(engine::FieldVisitor& v) override { v.Field("count", count); }
};

class SampleComponent : public engine::Behaviour {
 public:
  bool flag = false;
  int32_t count = 0;
  float mass = 1;
  double big = 0;
  std::string label;
  Part part = Part::Head;
  engine::Vector3 offset;
  engine::Quaternion turn;
  engine::Color tint;
  std::vector<float> weights;
  std::array<int32_t, 3> slots{};
  float pair[2] = {0, 0};
  Range range;
  std::vector<Range> ranges;
  SampleAsset* asset = nullptr;
  engine::TemplateRef prefab;
  engine::Handle<engine::Transform> target;
  engine::Handle<engine::GameObject> other;

  // The order of these calls, not of the members, is what a visitor sees, so a field added here
  // also needs its pair at the same place in the expected list.
  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("flag", flag);
    v.Field("count", count);
    v.Field("mass", mass);
    v.Field("big", big);
    v.Field("label", label);
    v.Field("part", part);
    v.Field("offset", offset);
    v.Field("turn", turn);
    v.Field("tint", tint);
    v.Field("weights", weights);
    v.Field("slots", slots);
    v.Field("pair", pair);
    v.Field("range", range);
    v.Field("ranges", ranges);
    v.Field("asset", asset);
    v.Field("prefab", prefab);
    v.Field("target", target);
    v.Field("other", other);
  }
};

}  // namespace field_types_test

using namespace field_types_test;

ENGINE_REGISTER_TYPE(field_types_test::SampleComponent)
ENGINE_REGISTER_TYPE_AS(field_types_test::SampleAsset, "FieldTypesSampleAsset")

namespace {

struct KindCollector : engine::FieldVisitor {
  std::vector<std::pair<std::string, engine::FieldKind>> seen;
  // The name arrives as a view, so it is copied to outlast the call.
  void Visit(std::string_view name, engine::FieldRef f) override { seen.emplace_back(std::string(name), f.kind()); }
};

TEST(FieldTypes, DeclarationsDescribeEveryKindInOrder) {
  SampleComponent c;
  KindCollector k;
  c.VisitFields(k);
  using K = engine::FieldKind;
  std::vector<std::pair<std::string, K>> expected = {
      {"flag", K::Bool},     {"count", K::Int},    {"mass", K::Float},     {"big", K::Double},
      {"label", K::String},  {"part", K::Enum},    {"offset", K::Vector3}, {"turn", K::Quaternion},
      {"tint", K::Color},    {"weights", K::List}, {"slots", K::Array},    {"pair", K::Array},
      {"range", K::Record},  {"ranges", K::List},  {"asset", K::Asset},    {"prefab", K::Template},
      {"target", K::Object}, {"other", K::Object}};
  EXPECT_EQ(k.seen, expected);
}

TEST(FieldTypes, RegistryNamesAndDescriptions) {
  auto& reg = engine::TypeRegistry::Instance();
  // Stops the test here if the lookup fails, since a later line dereferences the same result.
  ASSERT_NE(reg.Find("SampleComponent"), nullptr);
  EXPECT_EQ(reg.Find<SampleComponent>()->name, "SampleComponent");
  EXPECT_EQ(reg.Find<SampleAsset>()->category, engine::TypeCategory::DataAsset);
  EXPECT_NE(dynamic_cast<SampleComponent*>(reg.Find("SampleComponent")->createComponent().get()), nullptr);
  // The text uses the registered name, not the C++ class name SampleAsset.
  EXPECT_EQ(engine::FieldTypeOf<SampleAsset*>().describe(), "asset of type FieldTypesSampleAsset");
  EXPECT_EQ(engine::FieldTypeOf<std::vector<float>>().describe(), "list of float");
  using Slots = std::array<int32_t, 3>;
  EXPECT_EQ(engine::FieldTypeOf<Slots>().describe(), "array of 3 int");
  EXPECT_EQ(engine::TypeRegistry::NameFromCpp("Orvane::Systems::Core::IntVariable"), "IntVariable");
}

}  // namespace
