#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of a game object, relative to its parent. World values are
// computed through the parent chain on every read. Children are kept in sibling order.
class Transform : public Component {
 public:
  Transform();
  ~Transform() override;

  // Virtual so that layout transforms can derive the local position from their own data.
  virtual Vector3 localPosition() const { return _localPosition; }
  virtual void setLocalPosition(Vector3 p) { _localPosition = p; }
  Quaternion localRotation() const { return _localRotation; }
  void setLocalRotation(Quaternion q) { _localRotation = q.normalized(); }
  Vector3 localScale() const { return _localScale; }
  void setLocalScale(Vector3 s) { _localScale = s; }
  Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
  void setLocalEulerAngles(Vector3 e) { _localRotation = Quaternion::Euler(e); }

  Vector3 position() const;
  void setPosition(Vector3 p);
  Quaternion rotation() const;
  void setRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }
  // World scale, exact when the parents are not rotated relative to non-uniform scales.
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion q) { setPosition(p); setRotation(q); }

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
  static uint32_t hierarchyGeneration();
  Transform* root() const;
  // Moves under `newParent` (null: to the scene root). With `worldPositionStays` the world
  // position, rotation and scale are kept; otherwise the local values are.
  virtual void SetParent(Transform* newParent, bool worldPositionStays = true);
  bool IsChildOf(const Transform* other) const;

  int childCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return _children; }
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
  std::vector<Transform*> _children;
};

}  // namespace engine
