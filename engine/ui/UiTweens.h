/*
 * Each helper pairs a getter and a setter for one property and hands them to the tween library
 * with the end value, the duration and the element itself. The lambdas hold the raw element
 * pointer, so it must not be null. The returned handle lets the caller control the tween.
 */
#pragma once
// Tweens of canvas properties, on the tween library's float tweens. Each stops with the
// element's object.
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine::UiTweens {

inline TweenHandle Fade(CanvasGroup* g, float end, float duration) {
  return Tween::Float([g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, end, duration, g);
}

inline TweenHandle Fade(Graphic* image, float end, float duration) {
  return Tween::Float([image] { return image->color().a; },
                      [image](float a) {
                        // The colour is read again on each step, so a change of red, green or blue
                        // during the fade is kept.
                        Color c = image->color();
                        c.a = a;
                        image->setColor(c);
                      },
                      end, duration, image);
}

inline TweenHandle AnchorPosX(RectTransform* r, float end, float duration) {
  return Tween::Float([r] { return r->anchoredPosition().x; },
                      [r](float x) {
                        // Taking y afresh on each step leaves it free for other code to move
                        // meanwhile.
                        r->setAnchoredPosition({x, r->anchoredPosition().y});
                      },
                      end, duration, r);
}

inline TweenHandle AnchorPos(RectTransform* r, Vector2 end, float duration) {
  return Tween::Vector(
      [r] {
        // The position travels as a Vector3 with z at 0, and the setter drops z again.
        return Vector3{r->anchoredPosition().x, r->anchoredPosition().y, 0};
      },
      [r](Vector3 p) {
        r->setAnchoredPosition({p.x, p.y});
      },
      {end.x, end.y, 0}, duration, r);
}

inline TweenHandle Value(Slider* s, float end, float duration) {
  return Tween::Float([s] { return s->value(); }, [s](float v) { s->setValue(v); }, end, duration, s);
}

}  // namespace engine::UiTweens
