#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

// A handler: a (target, method) pair that compares equal by both, or a plain function.
// Bind a method with Bind<&Type::Method>(target). When the target is an Object, the
// delegate can tell whether it was destroyed.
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
    if constexpr (std::is_base_of_v<Object, T>) d._owner = static_cast<const Object*>(target)->id();
    return d;
  }

  // A function handler. Copies of the returned delegate compare equal to it; separately
  // made ones never do. `owner`, when given, lets firing skip it once the owner is destroyed.
  static Delegate Function(std::function<void(Args...)> fn, const Object* owner = nullptr) {
    Delegate d;
    auto holder = std::make_shared<std::function<void(Args...)>>(std::move(fn));
    d._target = holder.get();
    d._keep = std::move(holder);
    d._invoke = [](void* t, Args... args) { (*static_cast<std::function<void(Args...)>*>(t))(std::forward<Args>(args)...); };
    if (owner) d._owner = owner->id();
    return d;
  }

  template <class... CallArgs>
  void operator()(CallArgs&&... args) const {
    if (_invoke) _invoke(_target, std::forward<CallArgs>(args)...);
  }

  explicit operator bool() const { return _invoke != nullptr; }
  // The owner takes part so that a handler of an object made at the address of a destroyed
  // one never equals the dead object's entries.
  bool operator==(const Delegate& o) const {
    return _target == o._target && _invoke == o._invoke && _owner == o._owner;
  }
  void* target() const { return _target; }
  // True when the handler's owning Object existed and is gone now.
  bool IsTargetDestroyed() const { return _owner.generation != 0 && Object::Find(_owner) == nullptr; }

 private:
  void* _target = nullptr;
  Invoker _invoke = nullptr;
  ObjectId _owner;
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
