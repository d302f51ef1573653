#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

RectTransform* RectTransform::parentRect() const { return dynamic_cast<RectTransform*>(parent()); }

Vector2 RectTransform::ParentSize() const {
  RectTransform* p = parentRect();
  return p ? p->rect().size() : Vector2{};
}

Vector2 RectTransform::AnchorReference() const {
  RectTransform* p = parentRect();
  if (!p) return {};
  Rect pr = p->rect();
  Vector2 a = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
  return pr.min() + Vector2::Scale(pr.size(), a);
}

Vector2 RectTransform::anchoredPosition() const {
  Vector3 lp = localPosition();
  return Vector2{lp.x, lp.y} - AnchorReference();
}

void RectTransform::setAnchoredPosition(Vector2 v) {
  Vector2 p = AnchorReference() + v;
  Vector3 lp = localPosition();
  setLocalPosition({p.x, p.y, lp.z});
}

Rect RectTransform::rect() const {
  Vector2 ps = ParentSize();
  float w = ps.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
  float h = ps.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
  return {-_pivot.x * w, -_pivot.y * h, w, h};
}

void RectTransform::CaptureSubtree(std::vector<std::pair<RectTransform*, Vector2>>& out) const {
  for (Transform* c : children())
    if (auto* r = dynamic_cast<RectTransform*>(c)) {
      out.emplace_back(r, r->anchoredPosition());
      r->CaptureSubtree(out);
    }
}

template <class F>
void RectTransform::ChangeGeometry(F&& change) {
  Vector2 ap = anchoredPosition();
  std::vector<std::pair<RectTransform*, Vector2>> kept;
  CaptureSubtree(kept);
  change();
  setAnchoredPosition(ap);
  for (auto& [r, p] : kept) r->setAnchoredPosition(p);
}

void RectTransform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (worldPositionStays) return Transform::SetParent(newParent, true);
  ChangeGeometry([&] { Transform::SetParent(newParent, false); });
}

void RectTransform::setAnchorMin(Vector2 v) { ChangeGeometry([&] { _anchorMin = v; }); }
void RectTransform::setAnchorMax(Vector2 v) { ChangeGeometry([&] { _anchorMax = v; }); }
void RectTransform::setPivot(Vector2 v) { ChangeGeometry([&] { _pivot = v; }); }
void RectTransform::setSizeDelta(Vector2 v) { ChangeGeometry([&] { _sizeDelta = v; }); }

void RectTransform::setOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  Vector2 ap = anchoredPosition() + Vector2::Scale(offset, Vector2::one() - _pivot);
  setSizeDelta(_sizeDelta - offset);
  setAnchoredPosition(ap);
}

void RectTransform::setOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  Vector2 ap = anchoredPosition() + Vector2::Scale(offset, _pivot);
  setSizeDelta(_sizeDelta + offset);
  setAnchoredPosition(ap);
}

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
