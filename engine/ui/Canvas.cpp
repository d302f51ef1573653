/*
 * Fits root canvases to a screen size and safe insets that all canvases share. Changing either
 * refits every canvas in the current runtime's scenes, while changing a canvas's own scaling
 * options refits just that one. Refit turns scaleFactor() into the root's scale and size, then
 * runs the layout rules below it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/LayoutRule.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
Vector2 g_screen{1080, 1920};
Canvas::Insets g_insets;

void RefitAll() {
  // Without a runtime there is nothing to refit; the stored values are used once a canvas wakes or
  // is enabled.
  if (!Runtime::HasCurrent()) return;
  for (auto& scene : Runtime::Current().scenes())
    for (GameObject* root : scene->rootObjects())
      for (Canvas* c : root->GetComponentsInChildren<Canvas>(true)) c->Refit();
}

}  // namespace

void Canvas::SetScreenSize(Vector2 pixels) {
  g_screen = pixels;
  RefitAll();
}

void Canvas::SetSafeInsets(Insets pixels) {
  g_insets = pixels;
  // The insets do not enter the fit itself; refitting reruns the layout rules.
  RefitAll();
}

Canvas::Insets Canvas::safeInsets() { return g_insets; }

Rect Canvas::safeArea() {
  // A 1080x1920 screen with insets of 60 at the bottom and 90 at the top leaves {0, 60, 1080,
  // 1770}.
  return {g_insets.left, g_insets.bottom, g_screen.x - g_insets.left - g_insets.right,
          g_screen.y - g_insets.bottom - g_insets.top};
}

void Canvas::setScaleMode(ScaleMode m) {
  _scaleMode = m;
  Refit();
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
  // Keeps zero and negative sizes out of the divisions and logarithms below.
  if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0 || g_screen.x <= 0 || g_screen.y <= 0) return 1.0f;
  if (_scaleMode == ScaleMode::FitOriented) {
    float shortRef = std::min(_referenceResolution.x, _referenceResolution.y);
    float longRef = std::max(_referenceResolution.x, _referenceResolution.y);
    bool wide = g_screen.x > g_screen.y;
    Vector2 ref = wide ? Vector2{longRef, shortRef} : Vector2{shortRef, longRef};
    // Reference 1080x1920 on a 2400x1080 screen is turned to 1920x1080; the ratios are 1.25 and 1,
    // so the scale is 1.
    return std::min(g_screen.x / ref.x, g_screen.y / ref.y);
  }
  float lw = std::log2(g_screen.x / _referenceResolution.x);
  float lh = std::log2(g_screen.y / _referenceResolution.y);
  // Blending logarithms makes opposite ratios cancel: at match 0.5, twice the reference width and
  // half its height give 2^0 = 1, where a plain average would give 1.25.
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
  // Size and scale cancel out to the full screen: at scale 1.5, 1620x2880 pixels become 1080x1920
  // units.
  rt->setSizeDelta(g_screen / s);
  rt->setLocalPosition({g_screen.x / 2, g_screen.y / 2, 0});
  // Comes last so that the rules run against the root's new rectangle.
  for (LayoutRule* rule : gameObject()->GetComponentsInChildren<LayoutRule>(true)) rule->Relayout();
}

void Canvas::Awake() { Refit(); }
void Canvas::OnEnable() { Refit(); }

}  // namespace engine
