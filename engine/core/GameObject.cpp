/*
 * Builds, activates and tears down the nodes of the scene tree. Whether a node is active follows
 * from its scene and its whole chain of ancestors, and is cached under a generation counter shared
 * by all nodes, so a change to any of these inputs must be followed by ActivityChanged before the
 * next query. Activation and deactivation walk a subtree with components before children, and ask
 * again after hooks, which may alter the tree.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform) : Object(std::move(name)) {
  if (!transform) transform = std::make_unique<Transform>();
  // Taken before ownership moves into the list, where the transform becomes the first component.
  _transform = transform.get();
  _transform->_gameObject = this;
  _transform->setName(this->name());
  _components.push_back(std::move(transform));
}

GameObject* GameObject::Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
  auto* go = new GameObject(std::move(name), std::move(transform));
  go->_transform->SetParent(parent, false);
  return go;
}

GameObject* GameObject::CreateDetached(std::string name, std::unique_ptr<Transform> transform) {
  return new GameObject(std::move(name), std::move(transform));
}

// Children go before the components, because the transform that lists them is itself a component.
// Components are then popped from the back, so the transform, added first, is deleted last.
GameObject::~GameObject() {
  Transform::List children;
  children.swap(_transform->_children);
  for (Transform* c : children) {
    c->_parent = nullptr;
    delete c->gameObject();
  }
  while (!_components.empty()) _components.pop_back();
}

GameObject* GameObject::parentObject() const {
  Transform* p = _transform->parent();
  return p ? p->gameObject() : nullptr;
}

bool GameObject::activeInHierarchy() const {
  if (_activityFor == s_activityGeneration) return _activeInHierarchy;
  bool active = _scene != nullptr;
  // Stops at the first ancestor that is off or being destroyed; an object in no scene is inactive
  // without any walk.
  for (const GameObject* g = this; active && g; g = g->parentObject()) active = g->_activeSelf && !g->_destroying;
  _activeInHierarchy = active;
  _activityFor = s_activityGeneration;
  return active;
}

void GameObject::SetActive(bool value) {
  if (value == _activeSelf) return;
  // Read before the flag changes, to be compared with the answer after it. Under an inactive
  // parent both are false, so only the flag changes and no hook runs.
  bool was = activeInHierarchy();
  _activeSelf = value;
  ActivityChanged();
  bool now = activeInHierarchy();
  if (was && !now) PropagateDeactivation();
  if (!was && now) PropagateActivation();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->_gameObject = this;
  _components.push_back(std::move(c));
  if (activeInHierarchy()) {
    Runtime& rt = Runtime::Current();
    rt.Awaken(raw);
    // Hooks run by Awaken can switch the object off, so its state is asked again before
    // activation.
    if (IsAlive(raw) && activeInHierarchy()) rt.Activate(raw);
  }
  return raw;
}

namespace {
uint64_t g_visitPass = 0;
}

template <class F>
void GameObject::ForEachChild(F&& visit) {
  // Each visit marks the child; when a hook changed the list, the scan starts over and skips
  // the marked ones, so that a child moving away never makes its next sibling be missed.
  const uint64_t pass = ++g_visitPass;
  const Transform::List& kids = _transform->_children;
  size_t i = 0;
  while (i < kids.size()) {
    GameObject* child = kids[i]->gameObject();
    if (child->_visitPass == pass) {
      ++i;
      continue;
    }
    child->_visitPass = pass;
    if (!visit(child)) return;
    // Checks whether the visited child still holds its slot. With children A, B, C, if visiting A
    // moves it away, slot 0 holds B, so the scan restarts at 0 and B is next; had A stayed, i
    // would become 1.
    i = i < kids.size() && kids[i]->gameObject() == child ? i + 1 : 0;
  }
}

void GameObject::PropagateActivation() {
  Runtime& rt = Runtime::Current();
  ObjectId self = id();
  // Indexes, not iterators: hooks may add components or children.
  for (size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i].get();
    if (!activeInHierarchy()) return;
    rt.Awaken(c);
    // The id is a local copy, so the lookup works even if a hook deleted this object; members are
    // read only after it succeeds.
    if (!Object::Find(self) || !activeInHierarchy()) return;
    rt.Activate(c);
  }
  ForEachChild([&](GameObject* child) {
    // A child that is switched off is skipped with its whole subtree, since nothing below it can
    // be active.
    if (child->_activeSelf) child->PropagateActivation();
    return activeInHierarchy();
  });
}

void GameObject::PropagateDeactivation() {
  Runtime& rt = Runtime::Current();
  // A hook may activate the object again; what is still enabled then stays enabled.
  for (size_t i = 0; i < _components.size(); ++i) {
    if (activeInHierarchy()) return;
    rt.Deactivate(_components[i].get());
  }
  ForEachChild([&](GameObject* child) {
    child->PropagateDeactivation();
    return !activeInHierarchy();
  });
}

// Erasing the owning pointer deletes the component; a pointer not in the list changes nothing.
void GameObject::RemoveComponent(Component* c) {
  auto it = std::find_if(_components.begin(), _components.end(), [c](auto& p) { return p.get() == c; });
  if (it != _components.end()) _components.erase(it);
}

void GameObject::SetSceneRecursive(Scene* s) {
  ActivityChanged();
  _scene = s;
  for (Transform* c : _transform->_children) c->gameObject()->SetSceneRecursive(s);
}

void GameObject::CallOnDestroyRecursive() {
  for (size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i].get();
    if (c->_awoken) {
      // Cleared before the call, so that a repeated visit cannot run OnDestroy twice.
      c->_awoken = false;
      c->OnDestroy();
    }
  }
  ForEachChild([](GameObject* child) {
    child->CallOnDestroyRecursive();
    return true;
  });
}

void GameObject::ExecuteDestroy() {
  // Must come first: once the subtree reads as inactive, the deactivation walk does not stop
  // early.
  _destroying = true;
  ActivityChanged();
  PropagateDeactivation();
  CallOnDestroyRecursive();
  Transform* parent = _transform->_parent;
  if (parent) {
    // Unlinked before the deletion, so the parent's list keeps no pointer to a deleted transform.
    std::erase(parent->_children, _transform);
    _transform->_parent = nullptr;
  } else if (_scene) {
    _scene->RemoveRoot(this);
  }
  delete this;
}

}  // namespace engine
