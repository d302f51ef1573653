/*
 * Stretches the rectangle over its parent, then insets it by the unsafe margins in canvas units;
 * without a RectTransform or a canvas it changes nothing.
 */
#include "engine/ui/SafeArea.h"

#include "engine/core/GameObject.h"  // IWYU pragma: keep (defines the component lookups)
#include "engine/data/TypeRegistry.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SafeArea::Relayout() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  Canvas* canvas = rt ? GetComponentInParent<Canvas>(true) : nullptr;
  if (!canvas) return;
  Vector2 screen = Canvas::screenSize();
  Rect safe = Canvas::safeArea();
  float s = canvas->scaleFactor();
  rt->setAnchorMin({0, 0});
  rt->setAnchorMax({1, 1});
  rt->setPivot({0.5f, 0.5f});
  // With a screen 1000 wide, safe x 100, safe width 900 and scale 2, low.x is 50 and high.x is 0,
  // giving sizeDelta.x -50 and anchoredPosition.x 25.
  Vector2 low{safe.x / s, safe.y / s};
  Vector2 high{(safe.x + safe.width - screen.x) / s, (safe.y + safe.height - screen.y) / s};
  rt->setSizeDelta(high - low);
  rt->setAnchoredPosition((low + high) * 0.5f);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::SafeArea)
