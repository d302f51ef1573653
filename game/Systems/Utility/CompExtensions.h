#pragma once
#include "engine/core/GameObject.h"
#include "game/Systems/Utility/RequireObject.h"

namespace Orvane::Systems::Utility {

struct CompExtensions {
  // The T on the component's object, added when there is none.
  template <class T>
  static T* GetOrAddComponent(engine::Component* component) {
    if (T* found = detail::Require(component, "GetOrAddComponent", "component")->GetComponent<T>()) return found;
    return component->gameObject()->AddComponent<T>();
  }
  // Does nothing: a component is removed with its object.
  static void Destroy(engine::Component*) {}
};

}  // namespace Orvane::Systems::Utility
