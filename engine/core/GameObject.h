#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A named node of a scene: a tag, an active flag, a Transform, components and children.
// A game object owns its components and its children; a scene owns its root objects.
class GameObject : public Object {
 public:
  // The components, in storage reused from destroyed objects (ObjectStorage).
  using ComponentList = std::vector<std::unique_ptr<Component>, ObjectStorageAllocator<std::unique_ptr<Component>>>;

  // Creates an object in the active scene (or under `parent`). `transform` replaces the plain
  // Transform, for objects that need a specialised one.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr,
                            std::unique_ptr<Transform> transform = nullptr);
  // Creates an object in no scene: it is not active in the hierarchy and runs no hooks until
  // Transform::SetParent places it (templates are built this way, then placed at once).
  static GameObject* CreateDetached(std::string name = "GameObject", std::unique_ptr<Transform> transform = nullptr);
  ~GameObject() override;

  Transform* transform() const { return _transform; }
  Scene* scene() const { return _scene; }

  const std::string& tag() const { return _tag; }
  void setTag(std::string t) { _tag = std::move(t); }
  bool CompareTag(std::string_view t) const { return _tag == t; }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const;
  void SetActive(bool value);

  // Adds a component; when the object is active it is awoken and enabled inside the call.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> c);

  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> r;
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) r.push_back(t);
    return r;
  }
  // This object first, then its descendants depth first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : _transform->children())
      if (auto* t = child->_gameObject->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> r;
    CollectInChildren<T>(r, includeInactive);
    return r;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* g = this; g; g = g->parentObject())
      if (includeInactive || g->activeInHierarchy())
        if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }

  const ComponentList& components() const { return _components; }
  GameObject* parentObject() const;

 protected:
  void ExecuteDestroy() override;

 private:
  friend class Transform;
  friend class Component;
  friend class Runtime;
  friend class Scene;
  GameObject(std::string name, std::unique_ptr<Transform> transform);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : _transform->children()) child->_gameObject->CollectInChildren<T>(out, includeInactive);
  }

  // Runs the activation hooks of this subtree's components now active in the hierarchy.
  void PropagateActivation();
  // Runs OnDisable for this subtree's live components (the subtree is leaving the hierarchy).
  void PropagateDeactivation();
  // Calls `visit(child)` for every child, in order, without missing one while the hooks it
  // runs move children in or out of this object (a child may then be visited again: the walks
  // using it do nothing the second time). Stops when `visit` returns false.
  template <class F>
  void ForEachChild(F&& visit);
  void RemoveComponent(Component* c);
  void CallOnDestroyRecursive();
  void SetSceneRecursive(Scene* s);

  ComponentList _components;
  Transform* _transform = nullptr;
  Scene* _scene = nullptr;
  std::string _tag = "Untagged";
  bool _activeSelf = true;
  // Set while the object is being torn down: it and its subtree read as inactive, so that
  // hooks running then cannot enable anything that is about to go.
  bool _destroying = false;
  uint64_t _visitPass = 0;  // last ForEachChild pass of the parent that visited this object
  // activeInHierarchy() as computed in activity generation `_activityFor`: valid until some
  // object is switched on or off, re-parented, moved to another scene or torn down.
  mutable uint64_t _activityFor = 0;
  mutable bool _activeInHierarchy = false;
  static inline uint64_t s_activityGeneration = 1;
  static void ActivityChanged() { ++s_activityGeneration; }
};

template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return _gameObject->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return _gameObject->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
