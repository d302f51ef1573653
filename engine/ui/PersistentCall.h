#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

// A handler stored in content: a method, by name, of a component of the same file, found
// through CallableMethods. Content: {"target": "<component id>", "method": "OnClick"}.
struct PersistentCall {
  Handle<Component> target;
  std::string method;

  // Calls the method. A destroyed target is skipped; a method its type does not offer is
  // logged as an error (validation names it before the game runs).
  void Invoke() const;

  void VisitFields(FieldVisitor& v) {
    v.Field("target", target);
    v.Field("method", method);
  }
};

}  // namespace engine
