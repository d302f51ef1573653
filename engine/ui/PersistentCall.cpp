/*
 * Runs a handler stored as a target and a method name; the name is looked up anew on each call,
 * and a failed lookup ends in the log, with nothing reported to the caller.
 */
#include "engine/ui/PersistentCall.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/data/CallableMethods.h"
#include "engine/data/DataError.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

void PersistentCall::Invoke() const {
  Component* t = target.get();
  if (!t) return;
  if (const CallableMethods::Method* m = CallableMethods::Instance().Find(*t, method)) {
    m->call(*t);
    return;
  }
  // The component's own name stands in when it has no game object.
  PlatformLog::Error("Persistent call: " + Quoted(method) + " is no callable method of " +
                     field_detail::TypeDisplayName(typeid(*t)) + " on " +
                     Quoted(t->gameObject() ? t->gameObject()->name() : t->name()));
}

}  // namespace engine
