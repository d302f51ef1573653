/*
 * Derives a rectangle's size and position on demand from the stored anchors, pivot, size delta and
 * anchored position, caching no result. Reading a rectangle therefore climbs through its parent
 * rectangles, and a change in a parent shows in its children at the next read. Setters given a
 * position, an offset or a size convert it to the stored values using the parent's size at that
 * moment.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"  // IWYU pragma: keep (defines the component lookups)
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

RectTransform* RectTransform::parentRect() const { return dynamic_cast<RectTransform*>(parent()); }

Vector2 RectTransform::ParentSize() const {
  RectTransform* p = parentRect();
  // Without a parent rectangle the size is zero, so the anchors add nothing and sizeDelta alone is
  // the size.
  return p ? p->rect().size() : Vector2{};
}

Vector2 RectTransform::AnchorReference() const {
  RectTransform* p = parentRect();
  if (!p) return {};
  Rect pr = p->rect();
  // Takes the point at the pivot's fraction between the anchors: anchors 0.2 and 0.6 with pivot
  // 0.5 give 0.4, which in a parent 200 wide starting at -100 lies at -20.
  Vector2 a = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
  return pr.min() + Vector2::Scale(pr.size(), a);
}

Vector3 RectTransform::localPosition() const {
  Vector2 p = AnchorReference() + _anchoredPosition;
  return {p.x, p.y, _localPosition.z};
}

// Inverse of localPosition(): x and y are kept relative to the anchor reference, and only z goes
// into the base field.
void RectTransform::setLocalPosition(Vector3 p) {
  _anchoredPosition = Vector2{p.x, p.y} - AnchorReference();
  _localPosition.z = p.z;
}

Rect RectTransform::rect() const {
  Vector2 ps = ParentSize();
  float w = ps.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
  float h = ps.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
  return {-_pivot.x * w, -_pivot.y * h, w, h};
}

void RectTransform::setOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  // Moving the lower-left corner must leave offsetMax alone, so the pivot shifts by its share of
  // the change. With position 0, size 100 and pivot 0.5, going from -50 to -30 gives position 10
  // and size 80; the upper edge stays at 50.
  Vector2 ap = anchoredPosition() + Vector2::Scale(offset, Vector2::one() - _pivot);
  setSizeDelta(_sizeDelta - offset);
  setAnchoredPosition(ap);
}

void RectTransform::setOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  // Here the lower-left corner stays fixed, so the pivot's share of the change is the pivot
  // fraction itself.
  Vector2 ap = anchoredPosition() + Vector2::Scale(offset, _pivot);
  setSizeDelta(_sizeDelta + offset);
  setAnchoredPosition(ap);
}

// Axis 0 is the width and any other value the height. With anchors 0 and 1 in a parent 300 wide, a
// width of 200 stores a sizeDelta of -100.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Vector2 ps = ParentSize();
  Vector2 sd = _sizeDelta;
  if (axis == 0)
    sd.x = size - ps.x * (_anchorMax.x - _anchorMin.x);
  else
    sd.y = size - ps.y * (_anchorMax.y - _anchorMin.y);
  setSizeDelta(sd);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  Rect r = rect();
  out[0] = TransformPoint({r.x, r.y, 0});
  out[1] = TransformPoint({r.x, r.y + r.height, 0});
  out[2] = TransformPoint({r.x + r.width, r.y + r.height, 0});
  out[3] = TransformPoint({r.x + r.width, r.y, 0});
}

bool RectTransform::ContainsWorldPoint(Vector3 world) const {
  Vector3 local = InverseTransformPoint(world);
  return rect().Contains({local.x, local.y});
}

}  // namespace engine

namespace engine {

void RectTransform::VisitFields(FieldVisitor& v) {
  Transform::VisitFields(v);
  v.Field("anchorMin", _anchorMin);
  v.Field("anchorMax", _anchorMax);
  v.Field("anchoredPosition", _anchoredPosition);
  v.Field("sizeDelta", _sizeDelta);
  v.Field("pivot", _pivot);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::RectTransform)
