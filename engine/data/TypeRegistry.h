#pragma once
// The registry of stored types: maps the type names used in content files to C++ component
// and data asset types, and creates instances by name (loading) or by C++ type (cloning).
//
// Every concrete type has one registration line, in the .cpp file where it is defined, at
// global scope:
//
//   ENGINE_REGISTER_TYPE(Orvane::Systems::Core::IntVariable)   // content name "IntVariable"
//   ENGINE_REGISTER_TYPE_AS(ov_thudder::Scripts::Gameplay::Kick, "PlayerKick")
//
// The line says how the type registers; the type is registered when its layer's list names it
// (ENGINE_LIST_TYPE in RegisterEngineTypes, RegisterGameTypes), called once by each executable
// before anything is loaded. The lists fix the order of registration. A check run with the
// tests finds a line whose type no list names (docs/registration.md).
//
// ENGINE_REGISTER_TYPE uses the last part of the qualified C++ name. Registered types must be
// default constructible components (including Transform subclasses) or data assets.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Transform.h"

namespace engine {

// Names a type in the registration functions of the registration lines and lists.
template <class T>
struct TypeTag {};

enum class TypeCategory { Component, Transform, DataAsset };

struct TypeInfo {
  std::string name;
  std::type_index type;
  TypeCategory category;
  // Set for components and transforms.
  std::unique_ptr<Component> (*createComponent)() = nullptr;
  // Set for data assets.
  std::unique_ptr<DataAsset> (*createAsset)() = nullptr;
};

class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  template <class T>
  bool Register(std::string_view name) {
    static_assert(!std::is_abstract_v<T> && std::is_default_constructible_v<T>,
                  "registered types must be concrete and default constructible");
    if constexpr (std::is_base_of_v<DataAsset, T>) {
      return Add(TypeInfo{std::string(name), typeid(T), TypeCategory::DataAsset, nullptr,
                          []() -> std::unique_ptr<DataAsset> { return std::make_unique<T>(); }});
    } else {
      static_assert(std::is_base_of_v<Component, T>, "registered types are components or data assets");
      return Add(TypeInfo{std::string(name), typeid(T),
                          std::is_base_of_v<Transform, T> ? TypeCategory::Transform : TypeCategory::Component,
                          []() -> std::unique_ptr<Component> { return std::make_unique<T>(); }, nullptr});
    }
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(const std::type_info& type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(typeid(T));
  }

  // Registration problems (a name or a type registered twice), reported by validation.
  const std::vector<std::string>& faults() const { return _faults; }
  // All registered types, in registration order.
  const std::vector<std::unique_ptr<TypeInfo>>& types() const { return _types; }

  // The content name for a stringified C++ name: the part after the last "::".
  static std::string NameFromCpp(std::string_view qualified);

 private:
  bool Add(TypeInfo info);

  std::vector<std::unique_ptr<TypeInfo>> _types;
  std::unordered_map<std::string, const TypeInfo*> _byName;
  std::unordered_map<std::type_index, const TypeInfo*> _byType;
  std::vector<std::string> _faults;
};

}  // namespace engine

// The registration line of a type: defines the function its list calls.
#define ENGINE_REGISTER_TYPE_AS(Type, Name) \
  void EngineRegisterType(::engine::TypeTag<Type>, ::engine::TypeRegistry& registry) { registry.Register<Type>(Name); }

#define ENGINE_REGISTER_TYPE(Type) ENGINE_REGISTER_TYPE_AS(Type, ::engine::TypeRegistry::NameFromCpp(#Type))

// One entry of a registration list: registers `Type` through its registration line. Used in a
// list function at global scope that names its TypeRegistry `registry`.
#define ENGINE_LIST_TYPE(Type)                                                 \
  do {                                                                         \
    void EngineRegisterType(::engine::TypeTag<Type>, ::engine::TypeRegistry&); \
    EngineRegisterType(::engine::TypeTag<Type>{}, registry);                   \
  } while (false)
