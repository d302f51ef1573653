/*
 * Turns stored fields into a JSON tree. WriteFields passes a RecordWriter to the field set, the
 * writer hands each visited field to WriteValue, and WriteValue calls itself for list elements and
 * starts a new RecordWriter for a nested record. The same namer travels down the whole recursion,
 * so a reference is named alike at any depth.
 */
#include "engine/core/DataAsset.h"
#include "engine/core/Object.h"
#include "engine/data/FieldJson.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/data/FieldSet.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateRef.h"
#include "engine/data/internal/MathMembers.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Ease.h"

namespace engine {

using field_json::FloatToJson;
using field_json::LayoutOf;
using field_json::MathLayout;
using field_json::MathMembers;

std::string ReferenceNamer::TemplateName(const Template& t) const { return t.name(); }

namespace {

Json WriteValue(const FieldType& t, void* src, const ReferenceNamer* namer);

class RecordWriter : public FieldVisitor {
 public:
  // Starts as an object, so a record that declares no fields is written as {} and not as null.
  explicit RecordWriter(const ReferenceNamer* namer) : _namer(namer), json(Json::object()) {}
  void Visit(std::string_view name, FieldRef f) override {
    // Assigning by key means that a name declared twice, say in a base and a derived class, keeps
    // only the last value.
    json[std::string(name)] = WriteValue(*f.type, f.value, _namer);
  }

 private:
  const ReferenceNamer* _namer;

 public:
  Json json;
};

Json WriteValue(const FieldType& t, void* src, const ReferenceNamer* namer) {
  static const ReferenceNamer defaultNamer;
  // Nested calls receive the resolved namer, so a null is replaced once, at the top.
  if (!namer) namer = &defaultNamer;
  switch (t.kind) {
    case FieldKind::Bool:
      return *static_cast<bool*>(src);
    case FieldKind::Int:
      return *static_cast<int32_t*>(src);
    case FieldKind::Float:
      return FloatToJson(*static_cast<float*>(src));
    case FieldKind::Double:
      return *static_cast<double*>(src);
    case FieldKind::String:
      return *static_cast<std::string*>(src);
    case FieldKind::Enum: {
      int64_t v = t.getEnum(src);
      // The first entry with the value wins. With {"Head", 0} and {"Arm", 1}, 1 is written as
      // "Arm", while 2 has no entry and is written as the number 2.
      for (auto& e : t.enumNames())
        if (e.value == v) return e.name;
      return v;
    }
    case FieldKind::Vector2:
    case FieldKind::Vector3:
    case FieldKind::Vector4:
    case FieldKind::Quaternion:
    case FieldKind::Color: {
      MathLayout layout = LayoutOf(t.kind);
      // Room for the largest kind, four members. A Vector2 uses two, and the loop stops at
      // layout.count before the null slots.
      float* members[4] = {};
      MathMembers(t.kind, src, members);
      Json o = Json::object();
      for (size_t i = 0; i < layout.count; ++i) o[layout.names[i]] = FloatToJson(*members[i]);
      return o;
    }
    case FieldKind::Curve: {
      const auto& curve = *static_cast<AnimationCurve*>(src);
      // A curve that matches a stock ease is stored by name; its keys are written only when there
      // is no match.
      if (auto stock = curve.stockEase()) return std::string(EaseName(*stock));
      Json a = Json::array();
      for (const Keyframe& k : curve.keys())
        a.push_back(Json{{"time", FloatToJson(k.time)},
                         {"value", FloatToJson(k.value)},
                         {"inTangent", FloatToJson(k.inTangent)},
                         {"outTangent", FloatToJson(k.outTangent)}});
      return a;
    }
    case FieldKind::List:
    case FieldKind::Array: {
      Json a = Json::array();
      size_t n = t.size(src);
      for (size_t i = 0; i < n; ++i) a.push_back(WriteValue(*t.element, t.at(src, i), namer));
      return a;
    }
    case FieldKind::Record: {
      RecordWriter w(namer);
      t.visit(src, w);
      // The move is needed because json is a member, not a local variable, and would otherwise be
      // copied.
      return std::move(w.json);
    }
    case FieldKind::Asset: {
      DataAsset* a = t.getAsset(src);
      if (!a) return nullptr;
      std::string n = namer->AssetName(*a);
      // An empty name is written as null, exactly like an unset reference, so the output can't
      // tell the two apart.
      return n.empty() ? Json(nullptr) : Json(n);
    }
    case FieldKind::Template: {
      const Template* tpl = static_cast<TemplateRef*>(src)->get();
      if (!tpl) return nullptr;
      std::string n = namer->TemplateName(*tpl);
      return n.empty() ? Json(nullptr) : Json(n);
    }
    case FieldKind::Object: {
      Object* o = t.getObject(src);
      if (!o) return nullptr;
      std::string n = namer->ObjectId(*o);
      return n.empty() ? Json(nullptr) : Json(n);
    }
  }
  // Reached only if kind holds a value outside the enumeration, since each enumerator returns
  // above.
  return nullptr;
}

}  // namespace

Json WriteFields(FieldSet fields, const ReferenceNamer* namer) {
  RecordWriter w(namer);
  fields.Visit(w);
  return std::move(w.json);
}

std::string ToJsonString(FieldSet fields) { return WriteJsonText(WriteFields(fields)); }

}  // namespace engine
