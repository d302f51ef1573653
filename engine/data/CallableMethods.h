#pragma once
// The methods that content may call by name: a button's click bound in data to a method of a
// component ("method": "OnClick"). A type offers a method with a line next to its registration
// line, at global scope,
//
//   ENGINE_REGISTER_METHOD(UIUpgradeSystem, OnClick)   // void UIUpgradeSystem::OnClick()
//
// and an entry in the registration list of its layer (see docs/registration.md):
//
//   ENGINE_LIST_METHOD(UIUpgradeSystem, OnClick);
//
// A method is found for an object of the registering type or of any type derived from it.
// Callable methods take no argument and return nothing.
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

class CallableMethods {
 public:
  struct Method {
    std::string name;
    const std::type_info* owner;  // the registering type
    bool (*accepts)(Object&);     // the object is of the registering type or derived from it
    void (*call)(Object&);
  };

  static CallableMethods& Instance();

  template <class T, auto M>
  void Register(std::string_view name) {
    Add(Method{std::string(name), &typeid(T), [](Object& o) { return dynamic_cast<T*>(&o) != nullptr; },
               [](Object& o) { (dynamic_cast<T&>(o).*M)(); }});
  }

  // The method `name` callable on `target`; null when its type has none of that name.
  const Method* Find(Object& target, std::string_view name) const;
  // The names callable on `target`, in registration order (for messages).
  std::vector<std::string> NamesFor(Object& target) const;

 private:
  void Add(Method m);
  std::vector<Method> _methods;
};

}  // namespace engine

// The registration line of a callable method: defines the function its list calls.
#define ENGINE_REGISTER_METHOD(Type, MethodName)                                          \
  void EngineRegisterMethod_##MethodName(::engine::TypeTag<Type>) {                       \
    ::engine::CallableMethods::Instance().Register<Type, &Type::MethodName>(#MethodName); \
  }

// One entry of a registration list: registers the method through its registration line.
#define ENGINE_LIST_METHOD(Type, MethodName)                         \
  do {                                                               \
    void EngineRegisterMethod_##MethodName(::engine::TypeTag<Type>); \
    EngineRegisterMethod_##MethodName(::engine::TypeTag<Type>{});    \
  } while (false)
