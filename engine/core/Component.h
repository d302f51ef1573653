#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class FieldVisitor;

// A part of a game object. The runtime calls the hooks at fixed moments of its life:
//   Awake        once, when its object is first active in the hierarchy;
//   OnEnable     each time it becomes enabled and active in the hierarchy;
//   Start        once, before its first Update;
//   FixedUpdate / Update / LateUpdate  every fixed step / frame while enabled and active;
//   OnDisable    when it stops being enabled and active (also before destruction);
//   OnDestroy    at the deferred destruction, if it was awoken.
// Order within a phase is activation order. Include "engine/core/GameObject.h" for the
// lookups (GetComponent and friends).
class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject* gameObject() const { return _gameObject; }
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  // The enabled flag. Transforms ignore it.
  bool enabled() const { return _enabled; }
  void setEnabled(bool value);
  // True while OnEnable has run and OnDisable has not since.
  bool isActiveAndEnabled() const { return _live; }
  // Counts OnDisable calls: work started by this component ends when it changes.
  uint32_t disableCount() const { return _disableCount; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Stored fields for the data layer; types with data override it.
  virtual void VisitFields(FieldVisitor&) {}

  // Hooks (public so that tests and tools can drive a component directly).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 protected:
  void ExecuteDestroy() override;
  // False for components that never need per-frame calls (transforms).
  bool _receivesFrameCalls = true;

 private:
  friend class GameObject;
  friend class Runtime;
  GameObject* _gameObject = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _live = false;
  bool _destroying = false;  // being torn down: it cannot be enabled again
  uint32_t _disableCount = 0;
  int32_t _liveIndex = -1;
};

// A component of game logic (scripts). Routines run by a behaviour end when it is disabled
// or destroyed.
class Behaviour : public Component {};

}  // namespace engine
