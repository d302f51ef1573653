#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Runtime.h"
#include "engine/data/FieldVisitor.h"
#include "game/Systems/Core/Log.h"

namespace Orvane::Systems::Utility {

// Base of scene components of which one instance is wanted; T is the derived type itself.
// The first instance created is remembered; a later one destroys its own scene object.
template <class T>
class Singleton : public engine::Behaviour {
 public:
  // The scene object survives the loading of another scene.
  bool dontDestroyOnLoad = false;

  // The remembered instance; when there is none (or it was destroyed), the first active
  // instance in the loaded scenes. May be null; never creates one.
  static T* Instance() {
    if (T* current = _instance.get()) return current;
    if (!engine::Runtime::HasCurrent()) return nullptr;
    T* found = engine::Runtime::Current().FindFirstObjectOfType<T>();
    _instance = found;
    return found;
  }

  // The creation step. Derived components that override Awake call it first; the rest of
  // their creation goes on even when this instance is a duplicate on its way out.
  void Awake() override {
    if (!_instance) _instance = Self();
    if (!_instance) Instance();
    if (_instance.get() != Self()) {
      Log::Warning("Destroying this instance because I found another.");
      engine::Object::Destroy(gameObject());
    }
    if (dontDestroyOnLoad) MarkPersistent();
  }

  // The destruction step: forgets the remembered instance, whichever instance goes, so that
  // the next Instance() searches the scenes again.
  void OnDestroy() final { _instance.Reset(); }

  void VisitFields(engine::FieldVisitor& v) override { v.Field("dontDestroyOnLoad", dontDestroyOnLoad); }

 private:
  // Only T derives from Singleton<T>.
  friend T;
  Singleton() = default;

  T* Self() { return static_cast<T*>(this); }
  void MarkPersistent();

  static inline engine::Handle<T> _instance;
};

template <class T>
void Singleton<T>::MarkPersistent() {
  engine::GameObject* g = gameObject();
  if (!engine::Runtime::Current().DontDestroyOnLoad(g))
    engine::PlatformLog::Warning("'" + g->name() + "' cannot survive scene loads: only a root object can");
}

}  // namespace Orvane::Systems::Utility
