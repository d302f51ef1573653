#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
Vector2 g_screen{1080, 1920};
}

void Canvas::SetScreenSize(Vector2 pixels) {
  g_screen = pixels;
  if (!Runtime::HasCurrent()) return;
  for (auto& scene : Runtime::Current().scenes())
    for (GameObject* root : scene->rootObjects())
      for (Canvas* c : root->GetComponentsInChildren<Canvas>(true)) c->Refit();
}

Vector2 Canvas::screenSize() { return g_screen; }

void Canvas::setReferenceResolution(Vector2 r) {
  _referenceResolution = r;
  Refit();
}

void Canvas::setMatchWidthOrHeight(float m) {
  _matchWidthOrHeight = m;
  Refit();
}

float Canvas::scaleFactor() const {
  if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0 || g_screen.x <= 0 || g_screen.y <= 0) return 1.0f;
  float lw = std::log2(g_screen.x / _referenceResolution.x);
  float lh = std::log2(g_screen.y / _referenceResolution.y);
  return std::exp2(lw + (lh - lw) * _matchWidthOrHeight);
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
  Vector3 local = transform()->InverseTransformPoint({screen.x, screen.y, 0});
  return {local.x, local.y};
}

Vector2 Canvas::CanvasToScreen(Vector2 local) const {
  Vector3 w = transform()->TransformPoint({local.x, local.y, 0});
  return {w.x, w.y};
}

void Canvas::Refit() {
  RectTransform* rt = rectTransform();
  if (!rt || rt->parentRect()) return;  // only a root canvas follows the screen
  float s = scaleFactor();
  rt->setLocalScale({s, s, 1});
  rt->setAnchorMin({0, 0});
  rt->setAnchorMax({0, 0});
  rt->setPivot({0.5f, 0.5f});
  rt->setSizeDelta(g_screen / s);
  rt->setLocalPosition({g_screen.x / 2, g_screen.y / 2, 0});
}

void Canvas::Awake() { Refit(); }
void Canvas::OnEnable() { Refit(); }

}  // namespace engine
