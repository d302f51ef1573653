#pragma once
// Stored fields: every component, data asset and plain record declares its stored fields once,
// in a VisitFields function, and the data layer uses that one declaration to read, write,
// overwrite, check and clone it:
//
//   void VisitFields(engine::FieldVisitor& v) override {
//     Base::VisitFields(v);           // the base class's fields first
//     v.Field("mass", _mass);         // bool, int32_t, float, double, std::string, enums
//     v.Field("offset", _offset);     // Vector2/3/4, Quaternion, Color
//     v.Field("ease", _ease);         // AnimationCurve: a stock ease name or a list of keys
//     v.Field("onChanged", _event);   // T* to a DataAsset subclass: an asset reference
//     v.Field("prefab", _prefab);     // engine::TemplateRef: a template reference
//     v.Field("target", _target);     // engine::Handle<T>: a game object or component
//     v.Field("levels", _levels);     // std::vector / std::array / T[N] of any of these
//     v.Field("tuning", _tuning);     // a struct with its own VisitFields(FieldVisitor&)
//   }
//
// Field names are the names used in the content files and in the save, and the order of the
// declarations is the order in which fields are written. The set and order of declared fields
// must not depend on the object's values.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class FieldVisitor;

enum class FieldKind {
  Bool,
  Int,     // int32_t
  Float,   // float
  Double,  // double
  String,  // std::string (UTF-8)
  Enum,    // an enumeration, stored as its integer value or, with EnumNames, by name
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Color,
  Curve,     // AnimationCurve
  List,      // std::vector<T>
  Array,     // std::array<T, N> or T[N]
  Record,    // a plain struct with a VisitFields(FieldVisitor&) member
  Asset,     // T* to a DataAsset subclass
  Template,  // TemplateRef
  Object,    // Handle<T> to a GameObject or a component
};

// One named value of an enumeration. Specialise EnumNames to store an enum by name:
//   template <> struct engine::EnumNames<BodyPart> {
//     static constexpr engine::EnumEntry entries[] = {{"Head", 0}, {"Arm", 1}};
//   };
// Without a specialisation an enum is stored as its integer value. Either form is read.
struct EnumEntry {
  const char* name;
  int64_t value;
};
template <class E>
struct EnumNames;

// The static description of one C++ field type: what kind it is and how to reach into it.
// Only the members of the type's kind are set.
struct FieldType {
  FieldKind kind;
  // A readable name of the expected value for messages ("float", "list of int", "IntVariable").
  std::string (*describe)();
  // A scratch value of this type (default constructed), used to check input before applying it.
  void* (*create)();
  void (*destroy)(void*);
  // Plain copy of the whole value (references copied as they are).
  void (*assign)(void* dst, const void* src);

  // Enum: the value as an integer, and the names if the enum has any.
  int64_t (*getEnum)(const void*) = nullptr;
  void (*setEnum)(void*, int64_t) = nullptr;
  std::span<const EnumEntry> (*enumNames)() = nullptr;

  // List and Array: the element type and element access. resize is null for fixed arrays.
  const FieldType* element = nullptr;
  size_t (*size)(const void*) = nullptr;
  void (*resize)(void*, size_t) = nullptr;
  void* (*at)(void*, size_t) = nullptr;

  // Record: visits the record's fields.
  void (*visit)(void*, FieldVisitor&) = nullptr;

  // Asset: the referenced asset; set returns false (and leaves the field) when the asset is not
  // of the field's type.
  DataAsset* (*getAsset)(const void*) = nullptr;
  bool (*setAsset)(void*, DataAsset*) = nullptr;

  // Object: the referenced game object or component; set returns false when `o` is not of the
  // field's type. `fromObject` picks what a reference to a game object means for this field: the
  // object itself, or its first component of the field's type (null when it has none).
  Object* (*getObject)(const void*) = nullptr;
  bool (*setObject)(void*, Object*) = nullptr;
  Object* (*fromObject)(GameObject*) = nullptr;

  // Asset and Object: the C++ type referred to.
  const std::type_info* target = nullptr;
};

// A field of one object: its type description and its address.
struct FieldRef {
  const FieldType* type = nullptr;
  void* value = nullptr;
  FieldKind kind() const { return type->kind; }
};

template <class T>
const FieldType& FieldTypeOf();

// Walks the stored fields of an object. The data layer's readers, writers and cloners derive
// from it; objects only call Field.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  template <class T>
  void Field(std::string_view name, T& value) {
    Visit(name, FieldRef{&FieldTypeOf<T>(), static_cast<void*>(&value)});
  }

  // One declared field. `name` lives at least for the duration of the call.
  virtual void Visit(std::string_view name, FieldRef field) = 0;
};

// ---- type descriptions ------------------------------------------------------------------

namespace field_detail {

// The readable name of a C++ type: its registered type name, else its unqualified C++ name.
std::string TypeDisplayName(const std::type_info& t);

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
  using Target = T;
};

// What a reference to a game object means for a field of type Handle<O>: the object itself, or
// its first component of type O.
template <class O>
Object* FromObject(GameObject* g) {
  if constexpr (std::is_same_v<O, GameObject>)
    return g;
  else
    return g ? g->GetComponent<O>() : nullptr;
}

template <class T>
concept Record = std::is_class_v<T> && requires(T& t, FieldVisitor& v) {
  t.VisitFields(v);
} && !std::is_base_of_v<Object, T>;
template <class E>
concept NamedEnum = requires {
  EnumNames<E>::entries;
};

template <class T>
const char* KindName() {
  if constexpr (std::is_same_v<T, bool>)
    return "bool";
  else if constexpr (std::is_same_v<T, int32_t>)
    return "int";
  else if constexpr (std::is_same_v<T, float>)
    return "float";
  else if constexpr (std::is_same_v<T, double>)
    return "double";
  else if constexpr (std::is_same_v<T, std::string>)
    return "string";
  else if constexpr (std::is_same_v<T, Vector2>)
    return "Vector2 {x, y}";
  else if constexpr (std::is_same_v<T, Vector3>)
    return "Vector3 {x, y, z}";
  else if constexpr (std::is_same_v<T, Vector4>)
    return "Vector4 {x, y, z, w}";
  else if constexpr (std::is_same_v<T, Quaternion>)
    return "Quaternion {x, y, z, w}";
  else if constexpr (std::is_same_v<T, Color>)
    return "Color {r, g, b, a}";
  else if constexpr (std::is_same_v<T, TemplateRef>)
    return "template name";
  else if constexpr (std::is_same_v<T, AnimationCurve>)
    return "easing curve (Linear, InBack, OutBack, OutQuad, InOutSine, or a list of keys "
           "{time, value, inTangent, outTangent})";
  else
    return "";
}

template <class T>
constexpr FieldKind KindOf() {
  if constexpr (std::is_same_v<T, bool>)
    return FieldKind::Bool;
  else if constexpr (std::is_same_v<T, int32_t>)
    return FieldKind::Int;
  else if constexpr (std::is_same_v<T, float>)
    return FieldKind::Float;
  else if constexpr (std::is_same_v<T, double>)
    return FieldKind::Double;
  else if constexpr (std::is_same_v<T, std::string>)
    return FieldKind::String;
  else if constexpr (std::is_same_v<T, Vector2>)
    return FieldKind::Vector2;
  else if constexpr (std::is_same_v<T, Vector3>)
    return FieldKind::Vector3;
  else if constexpr (std::is_same_v<T, Vector4>)
    return FieldKind::Vector4;
  else if constexpr (std::is_same_v<T, Quaternion>)
    return FieldKind::Quaternion;
  else if constexpr (std::is_same_v<T, Color>)
    return FieldKind::Color;
  else if constexpr (std::is_same_v<T, AnimationCurve>)
    return FieldKind::Curve;
  else
    return FieldKind::Template;
}

template <class T>
constexpr bool IsPlainKind =
    std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
    std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
    std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion> || std::is_same_v<T, Color> ||
    std::is_same_v<T, TemplateRef> || std::is_same_v<T, AnimationCurve>;

template <class T>
FieldType Common(FieldKind kind, std::string (*describe)()) {
  FieldType t{kind, describe, nullptr, nullptr, nullptr};
  t.create = []() -> void* { return static_cast<void*>(new T()); };
  t.destroy = [](void* p) { delete static_cast<T*>(p); };
  t.assign = [](void* d, const void* s) {
    if constexpr (std::is_array_v<T>) {
      for (size_t i = 0; i < std::extent_v<T>; ++i) (*static_cast<T*>(d))[i] = (*static_cast<const T*>(s))[i];
    } else {
      *static_cast<T*>(d) = *static_cast<const T*>(s);
    }
  };
  return t;
}

// T[N] cannot be created with new T(); wrap it for scratch values.
template <class E, size_t N>
FieldType CommonCArray(std::string (*describe)()) {
  FieldType t{FieldKind::Array, describe, nullptr, nullptr, nullptr};
  t.create = []() -> void* { return new E[N](); };
  t.destroy = [](void* p) { delete[] static_cast<E*>(p); };
  t.assign = [](void* d, const void* s) {
    for (size_t i = 0; i < N; ++i) static_cast<E*>(d)[i] = static_cast<const E*>(s)[i];
  };
  return t;
}

template <class T>
FieldType Make() {
  if constexpr (IsPlainKind<T>) {
    return Common<T>(KindOf<T>(), [] { return std::string(KindName<T>()); });
  } else if constexpr (std::is_enum_v<T>) {
    FieldType t = Common<T>(FieldKind::Enum, [] { return "enum " + TypeDisplayName(typeid(T)); });
    t.getEnum = [](const void* p) { return static_cast<int64_t>(*static_cast<const T*>(p)); };
    t.setEnum = [](void* p, int64_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
    if constexpr (NamedEnum<T>)
      t.enumNames = [] { return std::span<const EnumEntry>(EnumNames<T>::entries); };
    else
      t.enumNames = [] { return std::span<const EnumEntry>(); };
    return t;
  } else if constexpr (IsStdVector<T>::value) {
    using E = typename T::value_type;
    FieldType t = Common<T>(FieldKind::List, [] { return "list of " + FieldTypeOf<E>().describe(); });
    t.element = &FieldTypeOf<E>();
    t.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
    t.resize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
    t.at = [](void* p, size_t i) -> void* { return static_cast<void*>(&(*static_cast<T*>(p))[i]); };
    return t;
  } else if constexpr (IsStdArray<T>::value) {
    using E = typename T::value_type;
    FieldType t = Common<T>(FieldKind::Array, [] {
      return "array of " + std::to_string(std::tuple_size_v<T>) + " " + FieldTypeOf<E>().describe();
    });
    t.element = &FieldTypeOf<E>();
    t.size = [](const void*) { return std::tuple_size_v<T>; };
    t.at = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
    return t;
  } else if constexpr (std::is_array_v<T> && std::rank_v<T> == 1) {
    using E = std::remove_extent_t<T>;
    constexpr size_t N = std::extent_v<T>;
    FieldType t =
        CommonCArray<E, N>([] { return "array of " + std::to_string(N) + " " + FieldTypeOf<E>().describe(); });
    t.element = &FieldTypeOf<E>();
    t.size = [](const void*) { return N; };
    t.at = [](void* p, size_t i) -> void* { return static_cast<E*>(p) + i; };
    return t;
  } else if constexpr (Record<T>) {
    FieldType t = Common<T>(FieldKind::Record, [] { return "record " + TypeDisplayName(typeid(T)); });
    t.visit = [](void* p, FieldVisitor& v) { static_cast<T*>(p)->VisitFields(v); };
    return t;
  } else if constexpr (std::is_pointer_v<T>) {
    using A = std::remove_cv_t<std::remove_pointer_t<T>>;
    static_assert(std::is_base_of_v<DataAsset, A>,
                  "a stored raw pointer must point to a DataAsset type; use engine::Handle<T> for "
                  "game objects and components");
    FieldType t = Common<T>(FieldKind::Asset, [] { return "asset of type " + TypeDisplayName(typeid(A)); });
    t.getAsset = [](const void* p) -> DataAsset* { return const_cast<A*>(*static_cast<const T*>(p)); };
    t.setAsset = [](void* p, DataAsset* a) {
      if (!a) {
        *static_cast<T*>(p) = nullptr;
        return true;
      }
      auto* typed = dynamic_cast<A*>(a);
      if (!typed) return false;
      *static_cast<T*>(p) = typed;
      return true;
    };
    t.target = &typeid(A);
    return t;
  } else if constexpr (IsHandle<T>::value) {
    using O = std::remove_cv_t<typename IsHandle<T>::Target>;
    static_assert(std::is_same_v<O, GameObject> || std::is_base_of_v<Component, O>,
                  "a stored Handle must refer to a GameObject or a component");
    FieldType t = Common<T>(FieldKind::Object, [] { return "reference to " + TypeDisplayName(typeid(O)); });
    t.getObject = [](const void* p) -> Object* { return static_cast<const T*>(p)->get(); };
    t.setObject = [](void* p, Object* o) {
      if (!o) {
        *static_cast<T*>(p) = nullptr;
        return true;
      }
      auto* typed = dynamic_cast<O*>(o);
      if (!typed) return false;
      *static_cast<T*>(p) = typed;
      return true;
    };
    t.fromObject = &FromObject<O>;
    t.target = &typeid(O);
    return t;
  } else {
    static_assert(sizeof(T) == 0,
                  "unsupported stored field type: use bool, int32_t, float, double, std::string, an "
                  "enum, a math vector, Quaternion, Color, AnimationCurve, TemplateRef, T* to a DataAsset, "
                  "Handle<T>, a record with VisitFields, or a std::vector/std::array/T[N] of these");
  }
}

}  // namespace field_detail

template <class T>
const FieldType& FieldTypeOf() {
  static const FieldType type = field_detail::Make<T>();
  return type;
}

}  // namespace engine
