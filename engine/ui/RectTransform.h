#pragma once
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the lower-left corner in local space
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

// A rectangle in its parent rectangle's space: anchors (fractions of the parent's size), a
// pivot (fraction of its own size; its local origin) and the anchored position of the pivot
// relative to the anchor reference point. The anchored position is stored; the local position
// follows from it and from the parent's rectangle, so resizing a parent moves anchored
// children the way a layout expects.
//   width  = parentWidth × (anchorMax.x − anchorMin.x) + sizeDelta.x
//   offsetMin = anchoredPosition − sizeDelta × pivot
//   offsetMax = anchoredPosition + sizeDelta × (1 − pivot)
class RectTransform : public Transform {
 public:
  Vector2 anchorMin() const { return _anchorMin; }
  Vector2 anchorMax() const { return _anchorMax; }
  Vector2 pivot() const { return _pivot; }
  Vector2 sizeDelta() const { return _sizeDelta; }
  Vector2 anchoredPosition() const { return _anchoredPosition; }
  Vector2 offsetMin() const { return anchoredPosition() - Vector2::Scale(_sizeDelta, _pivot); }
  Vector2 offsetMax() const { return anchoredPosition() + Vector2::Scale(_sizeDelta, Vector2::one() - _pivot); }

  void setAnchorMin(Vector2 v) { _anchorMin = v; }
  void setAnchorMax(Vector2 v) { _anchorMax = v; }
  void setPivot(Vector2 v) { _pivot = v; }
  void setSizeDelta(Vector2 v) { _sizeDelta = v; }
  void setAnchoredPosition(Vector2 v) { _anchoredPosition = v; }
  void setOffsetMin(Vector2 v);
  void setOffsetMax(Vector2 v);
  // Sets a size along one axis from the current anchors (sizeDelta follows).
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The rectangle in local space (the pivot at the origin).
  Rect rect() const;
  // World-space corners: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 out[4]) const;
  // True when the world point lies inside the rectangle (tested in local space).
  bool ContainsWorldPoint(Vector3 world) const;

  RectTransform* parentRect() const;

  Vector3 localPosition() const override;
  // The position follows the anchors and the parent's rectangle.
  bool placedByLayout() const override { return true; }
  void setLocalPosition(Vector3 p) override;
  void VisitFields(FieldVisitor& v) override;

 private:
  // The parent's size and the anchor reference point in the parent's local space.
  Vector2 ParentSize() const;
  Vector2 AnchorReference() const;
  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _sizeDelta{100, 100};
  Vector2 _anchoredPosition;
};

}  // namespace engine
