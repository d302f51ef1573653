#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of a game object, relative to its parent. World position and
// rotation are computed through the parent chain and kept until this transform or one above
// it changes; a kept value is the very one the chain gives, so reading it changes no result.
// A position whose chain holds a transform placed by a layout is computed on every read.
// Children are kept in sibling order.
class Transform : public Component {
 public:
  // The children, in storage reused from destroyed objects (ObjectStorage).
  using List = std::vector<Transform*, ObjectStorageAllocator<Transform*>>;

  Transform();
  ~Transform() override;

  // Virtual so that layout transforms can derive the local position from their own data.
  virtual Vector3 localPosition() const { return _localPosition; }
  virtual void setLocalPosition(Vector3 p) {
    _localPosition = p;
    Moved();
  }
  Quaternion localRotation() const { return _localRotation; }
  void setLocalRotation(Quaternion q) {
    _localRotation = q.normalized();
    Moved();
  }
  Vector3 localScale() const { return _localScale; }
  void setLocalScale(Vector3 s) {
    _localScale = s;
    Moved();
  }
  Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
  void setLocalEulerAngles(Vector3 e) {
    _localRotation = Quaternion::Euler(e);
    Moved();
  }

  Vector3 position() const;
  void setPosition(Vector3 p);
  Quaternion rotation() const;
  void setRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }
  // World scale, exact when the parents are not rotated relative to non-uniform scales.
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion q) {
    setPosition(p);
    setRotation(q);
  }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 right() const { return rotation() * Vector3::right(); }

  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const;
  Vector3 InverseTransformVector(Vector3 v) const;

  void Translate(Vector3 delta, Space space = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space space = Space::Self);

  Transform* parent() const { return _parent; }
  // Changes whenever any transform is given a new parent.
  static uint32_t hierarchyGeneration() { return s_hierarchyGeneration; }

  // Grows with every change that can move, turn or scale this transform in the world while the
  // hierarchy stays as it is (the sum of the local change counts along the parent chain), so
  // that a caller can skip recomputing a pose nothing touched. kUntracked when some transform of
  // the chain is placed by a layout of its own: then every read may differ.
  static constexpr uint64_t kUntracked = ~uint64_t{0};
  uint64_t chainChangeCount() const {
    if (!_chainChangesKept) KeepChainChangeCount();
    return _chainChanges;
  }
  // Whether the local position is derived from more than this transform's own fields (the
  // same for every transform of a kind).
  virtual bool placedByLayout() const { return false; }
  Transform* root() const;
  // Moves under `newParent` (null: to the scene root). With `worldPositionStays` the world
  // position, rotation and scale are kept; otherwise the local values are.
  virtual void SetParent(Transform* newParent, bool worldPositionStays = true);
  bool IsChildOf(const Transform* other) const;

  int childCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const;
  const List& children() const { return _children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;

 private:
  friend class GameObject;
  friend class Scene;

 protected:
  Vector3 _localPosition;

 private:
  Quaternion _localRotation;
  Vector3 _localScale{1, 1, 1};
  Transform* _parent = nullptr;
  List _children;
  uint32_t _changes = 0;  // local position, rotation, scale or parent set
  // The world values and the chain's change count as last computed, while valid.
  mutable Vector3 _worldPosition;
  mutable Quaternion _worldRotation;
  mutable uint64_t _chainChanges = 0;
  mutable bool _positionKept = false;
  mutable bool _rotationKept = false;
  mutable bool _chainChangesKept = false;
  // Some transform below this one may keep a world value (set on the way up when one is kept,
  // so that dropping them skips subtrees that keep nothing).
  mutable bool _keptBelow = false;
  // placedByLayout() as first asked (-1: not yet), so that change counts need no virtual call.
  mutable int8_t _byLayout = -1;
  bool byLayout() const {
    if (_byLayout < 0) [[unlikely]]
      _byLayout = placedByLayout() ? 1 : 0;
    return _byLayout != 0;
  }
  static inline uint32_t s_hierarchyGeneration = 1;

  // This transform's placement or parent changed: counted, and the world values kept here
  // and below dropped.
  void Moved() {
    ++_changes;
    DropKept();
  }
  void DropKept();
  void NoteKept() const;
  void KeepChainChangeCount() const;

  // This transform's own placement applied to a point of its local space, and undone. Most
  // transforms are neither turned nor scaled, so those steps are skipped when they would
  // leave the point as it is (up to the sign of a zero).
  Vector3 ownPosition() const { return byLayout() ? localPosition() : _localPosition; }
  Vector3 ToParentSpace(Vector3 p) const {
    if (!_localScale.isOne()) p = Vector3::Scale(_localScale, p);
    if (!_localRotation.isIdentity()) p = _localRotation * p;
    return ownPosition() + p;
  }
  Vector3 FromParentSpace(Vector3 p) const;
};

}  // namespace engine
