/*
 * Gives a rectangle one of two placements, depending on whether the screen is wider than tall.
 * Relayout captures the portrait values once, picks a placement through Landscape() and writes it
 * to the RectTransform; scale() reports the scale that goes with the same choice.
 */
#include "engine/ui/AspectLayout.h"

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool AspectLayout::Landscape() {
  Vector2 s = Canvas::screenSize();
  return s.x > s.y;
}

float AspectLayout::scale() const {
  if (Landscape()) return _landscape.scale;
  // Until Relayout has captured the portrait placement there is no scale to report, so 1 is
  // returned.
  return _portraitTaken ? _portrait.scale : 1.0f;
}

void AspectLayout::Relayout() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt) return;
  // Must run before the setters below: captured after a landscape pass, the portrait placement
  // would hold landscape values.
  if (!_portraitTaken) {
    _portraitTaken = true;
    _portrait = {rt->anchorMin(), rt->anchorMax(), rt->anchoredPosition(),
                 rt->sizeDelta(), rt->pivot(),     rt->localScale().x};
  }
  const Placement& p = Landscape() ? _landscape : _portrait;
  rt->setAnchorMin(p.anchorMin);
  rt->setAnchorMax(p.anchorMax);
  rt->setPivot(p.pivot);
  rt->setSizeDelta(p.sizeDelta);
  rt->setAnchoredPosition(p.anchoredPosition);
  rt->setLocalScale({p.scale, p.scale, rt->localScale().z});
}

void AspectLayout::Placement::VisitFields(FieldVisitor& v) {
  v.Field("anchorMin", anchorMin);
  v.Field("anchorMax", anchorMax);
  v.Field("anchoredPosition", anchoredPosition);
  v.Field("sizeDelta", sizeDelta);
  v.Field("pivot", pivot);
  v.Field("scale", scale);
}

// Only the landscape half is a field, because the portrait half is read from the rectangle.
void AspectLayout::VisitFields(FieldVisitor& v) { v.Field("landscape", _landscape); }

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::AspectLayout)
