/*
 * Turns local placements into world ones by walking up the parent chain, and back by undoing them
 * from the root down. World position, rotation and the chain's change count are kept after a read;
 * a change drops them here and below through DropKept, which follows the marks NoteKept leaves on
 * ancestors. Reparenting and reordering edit the parent's child list or, without a parent, the
 * scene's roots.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/math/Vector3.h"

namespace engine {

Transform::Transform() { _receivesFrameCalls = false; }
Transform::~Transform() = default;

Vector3 Transform::TransformPoint(Vector3 p) const {
  for (const Transform* t = this; t; t = t->_parent) p = t->ToParentSpace(p);
  return p;
}

// A zero scale has no inverse, so that component becomes 0 rather than infinite or NaN: (6, 5, 2)
// by (2, 0, 1) gives (3, 0, 2).
static Vector3 SafeDivide(Vector3 v, Vector3 s) {
  return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f};
}

Vector3 Transform::FromParentSpace(Vector3 p) const {
  p = p - ownPosition();
  if (!_localRotation.isIdentity()) p = Quaternion::Inverse(_localRotation) * p;
  return _localScale.isOne() ? p : SafeDivide(p, _localScale);
}

// The recursion reaches the root first, since a world point must shed the outermost placement
// before the inner ones.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  if (_parent) p = _parent->InverseTransformPoint(p);
  return FromParentSpace(p);
}

Vector3 Transform::TransformVector(Vector3 v) const {
  for (const Transform* t = this; t; t = t->_parent) v = t->_localRotation * Vector3::Scale(t->_localScale, v);
  return v;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
  if (_parent) v = _parent->InverseTransformVector(v);
  return SafeDivide(Quaternion::Inverse(_localRotation) * v, _localScale);
}

void Transform::DropKept() {
  _positionKept = false;
  _rotationKept = false;
  _chainChangesKept = false;
  if (!_keptBelow) return;
  _keptBelow = false;
  for (Transform* c : _children) c->DropKept();
}

// Stopping at a marked ancestor is enough: marks run up to the root, and DropKept clears a mark
// together with those below it, so everything above a marked transform is marked too.
void Transform::NoteKept() const {
  for (Transform* t = _parent; t && !t->_keptBelow; t = t->_parent) t->_keptBelow = true;
}

// With 2 changes here and 3 on a parent at the root the sum is 5; moving either one makes it 6.
void Transform::KeepChainChangeCount() const {
  uint64_t sum = 0;
  for (const Transform* t = this; t; t = t->_parent) {
    if (t->byLayout()) {
      sum = kUntracked;  // which transforms of a chain are layouts changes only with the chain
      break;
    }
    sum += t->_changes;
  }
  _chainChanges = sum;
  _chainChangesKept = true;
  NoteKept();
}

Vector3 Transform::position() const {
  if (_positionKept) return _worldPosition;
  Vector3 p = ownPosition();
  bool byLayoutChain = byLayout();
  for (const Transform* t = _parent; t; t = t->_parent) {
    p = t->ToParentSpace(p);
    byLayoutChain = byLayoutChain || t->byLayout();
  }
  // A layout may place a transform differently without a change of its own fields.
  if (!byLayoutChain) {
    _worldPosition = p;
    _positionKept = true;
    NoteKept();
  }
  return p;
}

void Transform::setPosition(Vector3 p) { setLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const {
  if (_rotationKept) return _worldRotation;
  Quaternion q = _localRotation;
  for (const Transform* t = _parent; t; t = t->_parent) q = t->_localRotation * q;
  _worldRotation = q;
  _rotationKept = true;
  NoteKept();
  return q;
}

void Transform::setRotation(Quaternion q) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  _localRotation = (_parent ? Quaternion::Inverse(_parent->rotation()) * q : q).normalized();
  Moved();
}

Vector3 Transform::lossyScale() const {
  Vector3 s = _localScale;
  for (const Transform* t = _parent; t; t = t->_parent) s = Vector3::Scale(t->_localScale, s);
  return s;
}

void Transform::Translate(Vector3 delta, Space space) {
  setPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 e, Space space) {
  Quaternion r = Quaternion::Euler(e);
  // Multiplied on the right, r turns about the transform's own axes; on the left, about the
  // world's.
  if (space == Space::Self) {
    _localRotation = (_localRotation * r).normalized();
    Moved();
  } else {
    setRotation(r * rotation());
  }
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->_parent) t = t->_parent;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* go = gameObject();
  // An object without a scene goes on even when its parent stays null, which puts it among the
  // active scene's roots.
  if (newParent == _parent && go->_scene) return;
  // IsChildOf counts the transform itself, so self-parenting is refused too. A loop would make the
  // parent walks endless.
  if (newParent && newParent->IsChildOf(this)) {
    PlatformLog::Error("Cannot parent '" + go->name() + "' under its own descendant '" +
                       newParent->gameObject()->name() + "'");
    return;
  }
  bool wasActive = go->activeInHierarchy();
  // These are computed through the old chain, so they must be read before _parent changes.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();

  if (_parent) {
    std::erase(_parent->_children, this);
  } else if (go->_scene) {
    go->_scene->RemoveRoot(go);
  }
  _parent = newParent;
  ++s_hierarchyGeneration;
  GameObject::ActivityChanged();
  Moved();
  if (newParent) {
    newParent->_children.push_back(this);
    go->SetSceneRecursive(newParent->gameObject()->_scene);
  } else {
    Scene* s = go->_scene ? go->_scene : &Runtime::Current().activeScene();
    s->AddRoot(go);
    go->SetSceneRecursive(s);
  }
  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
    Vector3 parentScale = _parent ? _parent->lossyScale() : Vector3::one();
    // World scale 2 under a parent scaled 4 becomes local 0.5.
    _localScale = SafeDivide(worldScale, parentScale);
    Moved();
  }

  // Comes last, so that whatever activation runs finds the new parent, scene and pose in place.
  bool nowActive = go->activeInHierarchy();
  if (wasActive && !nowActive) go->PropagateDeactivation();
  if (!wasActive && nowActive) go->PropagateActivation();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return _children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  const List* list = nullptr;
  if (_parent) {
    list = &_parent->_children;
  } else if (gameObject()->_scene) {
    const auto& roots = gameObject()->_scene->rootObjects();
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
  }
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  if (_parent) {
    auto& list = _parent->_children;
    std::erase(list, this);
    // The index counts places after the removal: in A, B, C, moving A to 1 gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
  } else if (Scene* s = gameObject()->_scene) {
    s->RemoveRoot(gameObject());
    s->AddRoot(gameObject(), index);
  }
}

// With 3 children, 3 is clamped to 2 once this one is taken out; for a root, 1 << 30 makes AddRoot
// append.
void Transform::SetAsLastSibling() { SetSiblingIndex(_parent ? _parent->childCount() : 1 << 30); }

// Each part is matched against direct children only, and the first match in sibling order is taken
// without going back to try a later namesake. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->_children)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

}  // namespace engine
