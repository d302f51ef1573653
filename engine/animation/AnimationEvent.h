#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

class Component;
class GameObject;
struct AnimatorState;

// A call made by an animation at a time of its clip: the method named `functionName` of every
// component on the animator's object whose type offers it as an animation event method (see
// AnimationEventMethods). `time` is in clip seconds, from 0 to the clip's length.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  void VisitFields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("functionName", functionName);
  }
};

// The methods that animations may call by name. A component type offers a method with a line
// next to its registration line, at global scope,
//
//   ENGINE_REGISTER_ANIMATION_EVENT(ov_thudder::Scripts::Utils::TextFeedback, OnComplete)
//
// and an entry in the registration list of its layer (see docs/registration.md):
//
//   ENGINE_LIST_ANIMATION_EVENT(ov_thudder::Scripts::Utils::TextFeedback, OnComplete);
//
// The method takes no arguments. A name offered by a base class reaches its derived types.
class AnimationEventMethods {
 public:
  using Accepts = bool (*)(Component&);
  using Invoke = void (*)(Component&);

  static void Register(std::string_view functionName, Accepts accepts, Invoke invoke);
  template <class T, auto Method>
  static void Register(std::string_view functionName) {
    Register(
        functionName, [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; },
        [](Component& c) { (static_cast<T&>(c).*Method)(); });
  }

  // True when some type offers a method of that name.
  static bool IsKnown(std::string_view functionName);
  // Calls the named method on every component of `target` that offers it, in component order;
  // returns how many were called. A component added by one of the calls is not called.
  static int Send(GameObject& target, std::string_view functionName);

 private:
  struct Entry {
    std::string name;
    Accepts accepts;
    Invoke invoke;
  };
  static std::vector<Entry>& Entries();
};

// Fires the events of one state played from state time `from` to `to` (seconds at the state's
// speed, as the animator counts them): the clip's events whose time the play reached in
// (from, to] — also an event at exactly `from` when `includeFrom` (a state entered this step) —
// and the state's `onEnd` each time the play reaches the end of the clip (once for a clip that
// does not loop, at every pass for one that does). Events run in time order; for long steps
// over a looping clip at most kMaxPassesPerStep passes are fired. An event nobody receives is
// logged as an error naming the clip and the object.
void FireAnimationEvents(GameObject& target, const AnimatorState& state, float from, float to, bool includeFrom);
inline constexpr int kMaxPassesPerStep = 16;

}  // namespace engine

// The registration line of an animation event method: defines the function its list calls.
#define ENGINE_REGISTER_ANIMATION_EVENT(Type, Method)                        \
  void EngineRegisterAnimationEvent_##Method(::engine::TypeTag<Type>) {      \
    ::engine::AnimationEventMethods::Register<Type, &Type::Method>(#Method); \
  }

// One entry of a registration list: registers the method through its registration line.
#define ENGINE_LIST_ANIMATION_EVENT(Type, Method)                        \
  do {                                                                   \
    void EngineRegisterAnimationEvent_##Method(::engine::TypeTag<Type>); \
    EngineRegisterAnimationEvent_##Method(::engine::TypeTag<Type>{});    \
  } while (false)
