#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

// A handler: a (target, method) pair that compares equal by both, or a plain function.
// Bind a method with Bind<&Type::Method>(target). When the target is an Object, the
// delegate can tell whether it was destroyed: it keeps the address of the object's slot
// generation word and the generation it saw, so the test is one load and one compare.
// An empty delegate calls a function that does nothing, so calling never needs a test.
template <class... Args>
class Delegate {
 public:
  using Invoker = void (*)(void*, Args...);

  Delegate() = default;

  // A method bound to no object gives an empty delegate: firing it does nothing.
  template <auto Method, class T>
  static Delegate Make(T* target) {
    Delegate d;
    if (!target) return d;
    d._target = const_cast<std::remove_const_t<T>*>(target);
    d._invoke = [](void* t, Args... args) { (static_cast<T*>(t)->*Method)(std::forward<Args>(args)...); };
    if constexpr (std::is_base_of_v<Object, T>) d.SetOwner(static_cast<const Object*>(target));
    return d;
  }

  // A function handler. Copies of the returned delegate compare equal to it; separately
  // made ones never do. `owner`, when given, lets firing skip it once the owner is destroyed.
  static Delegate Function(std::function<void(Args...)> fn, const Object* owner = nullptr) {
    Delegate d;
    auto holder = std::make_shared<std::function<void(Args...)>>(std::move(fn));
    d._target = holder.get();
    d._keep = std::move(holder);
    d._invoke = [](void* t, Args... args) {
      (*static_cast<std::function<void(Args...)>*>(t))(std::forward<Args>(args)...);
    };
    if (owner) d.SetOwner(owner);
    return d;
  }

  template <class... CallArgs>
  void operator()(CallArgs&&... args) const {
    _invoke(_target, std::forward<CallArgs>(args)...);
  }

  explicit operator bool() const { return _invoke != &Nothing; }
  // The owner takes part so that a handler of an object made at the address of a destroyed
  // one never equals the dead object's entries.
  bool operator==(const Delegate& o) const {
    return _target == o._target && _invoke == o._invoke && _ownerWord == o._ownerWord &&
           _ownerGeneration == o._ownerGeneration;
  }
  void* target() const { return _target; }
  // True for a function handler, which owns the function it calls.
  bool ownsFunction() const { return _keep != nullptr; }
  // True when the handler's owning Object existed and is gone now.
  bool IsTargetDestroyed() const { return *_ownerWord != _ownerGeneration; }

 private:
  // NOLINTNEXTLINE(performance-unnecessary-value-param): it must match the call signature
  static void Nothing(void*, Args...) {}
  void SetOwner(const Object* owner) {
    _ownerWord = owner->generationWord();
    _ownerGeneration = owner->id().generation;
  }

  void* _target = nullptr;
  Invoker _invoke = &Nothing;
  // Without an owner: a word that is always 0 and generation 0, so the handler always lives.
  const uint32_t* _ownerWord = &Object::kNoGeneration;
  uint32_t _ownerGeneration = Object::kNoGeneration;
  std::shared_ptr<void> _keep;
};

namespace detail {
template <class M>
struct MethodTraits;
template <class C, class... A>
struct MethodTraits<void (C::*)(A...)> {
  using Class = C;
  using Type = Delegate<A...>;
};
template <class C, class... A>
struct MethodTraits<void (C::*)(A...) const> {
  using Class = C;
  using Type = Delegate<A...>;
};
}  // namespace detail

// Bind<&Type::Method>(target): the delegate type follows from the method's parameters.
template <auto Method, class T>
auto Bind(T* target) {
  using Traits = detail::MethodTraits<decltype(Method)>;
  using C = typename Traits::Class;
  return Traits::Type::template Make<Method>(static_cast<C*>(target));
}

}  // namespace engine
