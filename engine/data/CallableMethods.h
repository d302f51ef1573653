#pragma once
// The methods that content may call by name: a button's click bound in data to a method of a
// component ("method": "OnClick"). Each type lists its callable methods once, next to its
// registration line:
//
//   ENGINE_REGISTER_METHOD(UIUpgradeSystem, OnClick)   // void UIUpgradeSystem::OnClick()
//
// A method is found for an object of the registering type or of any type derived from it.
// Callable methods take no argument and return nothing.
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class CallableMethods {
 public:
  struct Method {
    std::string name;
    const std::type_info* owner;  // the registering type
    bool (*accepts)(Object&);    // the object is of the registering type or derived from it
    void (*call)(Object&);
  };

  static CallableMethods& Instance();

  template <class T, auto M>
  bool Register(std::string_view name) {
    return Add(Method{std::string(name), &typeid(T), [](Object& o) { return dynamic_cast<T*>(&o) != nullptr; },
                      [](Object& o) { (dynamic_cast<T&>(o).*M)(); }});
  }

  // The method `name` callable on `target`; null when its type has none of that name.
  const Method* Find(Object& target, std::string_view name) const;
  // The names callable on `target`, in registration order (for messages).
  std::vector<std::string> NamesFor(Object& target) const;

 private:
  bool Add(Method m);
  std::vector<Method> _methods;
};

}  // namespace engine

#define ENGINE_REGISTER_METHOD(Type, MethodName)                                                   \
  namespace {                                                                                   \
  [[maybe_unused]] const bool ENGINE_REGISTER_CONCAT(engineMethodRegistered_, __COUNTER__) =    \
      ::engine::CallableMethods::Instance().Register<Type, &Type::MethodName>(#MethodName);     \
  }
#ifndef ENGINE_REGISTER_CONCAT
#define ENGINE_REGISTER_CONCAT_INNER(a, b) a##b
#define ENGINE_REGISTER_CONCAT(a, b) ENGINE_REGISTER_CONCAT_INNER(a, b)
#endif
