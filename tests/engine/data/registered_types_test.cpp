#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/data/FieldCopy.h"
#include "engine/data/FieldJson.h"
#include "engine/data/TypeRegistry.h"

namespace {

// Gives every plain stored value a value other than the one it starts with, and every list one
// element more, so that a field that does not read back what it writes shows.
class Perturb : public engine::FieldVisitor {
 public:
  void Visit(std::string_view, engine::FieldRef f) override { Change(*f.type, f.value); }

  static void Change(const engine::FieldType& t, void* p) {
    using K = engine::FieldKind;
    switch (t.kind) {
      case K::Bool:
        *static_cast<bool*>(p) = !*static_cast<bool*>(p);
        return;
      case K::Int:
        *static_cast<int32_t*>(p) = *static_cast<int32_t*>(p) == 7 ? 8 : 7;
        return;
      case K::Float:
        *static_cast<float*>(p) = *static_cast<float*>(p) == 0.75f ? 1.25f : 0.75f;
        return;
      case K::Double:
        *static_cast<double*>(p) = *static_cast<double*>(p) == 0.1 ? 0.2 : 0.1;
        return;
      case K::String:
        *static_cast<std::string*>(p) += "\"x\u00e9\n";
        return;
      case K::Enum: {
        auto names = t.enumNames();
        int64_t v = t.getEnum(p);
        if (names.empty()) {
          t.setEnum(p, v == 1 ? 2 : 1);
          return;
        }
        size_t i = 0;
        while (i < names.size() && names[i].value != v) ++i;
        t.setEnum(p, names[(i + 1) % names.size()].value);
        return;
      }
      case K::Vector2:
      case K::Vector3:
      case K::Vector4:
      case K::Quaternion:
      case K::Color: {
        // Every math type is a run of floats.
        size_t n = t.kind == K::Vector2 ? 2 : t.kind == K::Vector3 ? 3 : 4;
        float* f = static_cast<float*>(p);
        for (size_t i = 0; i < n; ++i) f[i] = f[i] == 0.5f + float(i) ? -0.5f : 0.5f + float(i);
        return;
      }
      case K::Curve: {
        auto* c = static_cast<engine::AnimationCurve*>(p);
        *c = c->stockEase() == engine::Ease::OutBack ? engine::AnimationCurve({{0, 1, 0, 2}, {1, 3, 0.5f, 0}})
                                                     : engine::AnimationCurve::Stock(engine::Ease::OutBack);
        return;
      }
      case K::List:
        t.resize(p, t.size(p) + 1);
        [[fallthrough]];
      case K::Array:
        for (size_t i = 0, n = t.size(p); i < n; ++i) Change(*t.element, t.at(p, i));
        return;
      case K::Record: {
        Perturb inner;
        t.visit(p, inner);
        return;
      }
      case K::Asset:
      case K::Template:
      case K::Object:
        return;  // references stay null: there is nothing to name
    }
  }
};

// One instance of a registered type, component or data asset.
struct Instance {
  std::unique_ptr<engine::Component> component;
  std::unique_ptr<engine::DataAsset> asset;
  engine::FieldSet fields() {
    if (asset) return engine::FieldsOf(*asset);
    return engine::FieldsOf(*component);
  }
};
Instance Create(const engine::TypeInfo& info) {
  Instance i;
  if (info.createAsset)
    i.asset = info.createAsset();
  else
    i.component = info.createComponent();
  return i;
}

// Walks every type registered anywhere (engine and game): its stored fields, given other values,
// are written as text, read into a fresh instance and written again to the same text, and copied
// to the same. A field declared twice, a value written in a form that cannot be read back, or a
// declaration that depends on the values fails here.
TEST(RegisteredTypesTest, EveryTypeRoundTripsThroughItsStoredFields) {
  engine::Runtime rt;
  auto& registry = engine::TypeRegistry::Instance();
  EXPECT_TRUE(registry.faults().empty()) << registry.faults().front();
  ASSERT_GT(registry.types().size(), 20u);
  for (const auto& info : registry.types()) {
    SCOPED_TRACE(info->name);
    Instance original = Create(*info);
    Perturb perturb;
    original.fields().Visit(perturb);
    std::string text = engine::WriteJsonText(engine::WriteFields(original.fields()));

    engine::DataErrors errors(info->name);
    auto json = engine::ParseJson(text, errors);
    ASSERT_TRUE(json) << errors.ToString();
    Instance read = Create(*info);
    EXPECT_TRUE(engine::ReadFields(read.fields(), *json, errors)) << errors.ToString();
    EXPECT_EQ(engine::WriteJsonText(engine::WriteFields(read.fields())), text);

    Instance copy = Create(*info);
    engine::CopyFields(copy.fields(), original.fields());
    EXPECT_EQ(engine::WriteJsonText(engine::WriteFields(copy.fields())), text);
  }
}

}  // namespace
