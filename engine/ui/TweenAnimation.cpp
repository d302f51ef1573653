/*
 * Drives one property of the object through a tween that reads it with Read() and sets it with
 * Write(), both switching on animationType and passing the value as a Vector3. The first Play() or
 * Restart() captures the starting value, and that value is kept for the component's life. Play()
 * continues from wherever the property stands, while Restart() first writes the captured value
 * back. Both end in Begin(), which builds the tween from the authored options.
 */
#include "engine/ui/TweenAnimation.h"

#include "engine/core/GameObject.h"  // IWYU pragma: keep (defines the component lookups)
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/math/Ease.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

// The numbers follow the declaration order of TweenAnimationType, so inserting an enumerator in
// the middle means renumbering here.
template <>
struct engine::EnumNames<engine::TweenAnimationType> {
  static constexpr engine::EnumEntry entries[] = {
      {"LocalMove", 0}, {"AnchorPos", 1}, {"Scale", 2}, {"LocalRotate", 3}, {"Fade", 4}};
};
template <>
struct engine::EnumNames<engine::Ease> {
  static constexpr engine::EnumEntry entries[] = {
      {"Linear", 0}, {"InBack", 1}, {"OutBack", 2}, {"OutQuad", 3}, {"InOutSine", 4}};
};
template <>
struct engine::EnumNames<engine::LoopType> {
  static constexpr engine::EnumEntry entries[] = {{"Restart", 0}, {"Yoyo", 1}};
};

namespace engine {

Vector3 TweenAnimation::Read() const {
  Transform* t = transform();
  switch (animationType) {
    case TweenAnimationType::LocalMove:
      return t->localPosition();
    case TweenAnimationType::AnchorPos:
      if (auto* r = dynamic_cast<RectTransform*>(t)) return {r->anchoredPosition().x, r->anchoredPosition().y, 0};
      return {};
    case TweenAnimationType::Scale:
      return t->localScale();
    case TweenAnimationType::LocalRotate:
      return t->localEulerAngles();
    case TweenAnimationType::Fade:
      // The canvas group comes before the graphic here and in Write(); the two must agree, or the
      // tween would read one alpha and set another.
      if (auto* g = GetComponent<CanvasGroup>()) return {g->alpha(), 0, 0};
      if (auto* g = GetComponent<Graphic>()) return {g->color().a, 0, 0};
      return {};
  }
  return {};
}

void TweenAnimation::Write(Vector3 v) {
  Transform* t = transform();
  switch (animationType) {
    case TweenAnimationType::LocalMove:
      t->setLocalPosition(v);
      return;
    case TweenAnimationType::AnchorPos:
      if (auto* r = dynamic_cast<RectTransform*>(t)) r->setAnchoredPosition({v.x, v.y});
      return;
    case TweenAnimationType::Scale:
      t->setLocalScale(v);
      return;
    case TweenAnimationType::LocalRotate:
      t->setLocalEulerAngles(v);
      return;
    case TweenAnimationType::Fade:
      if (auto* g = GetComponent<CanvasGroup>()) {
        g->setAlpha(v.x);
      } else if (auto* gr = GetComponent<Graphic>()) {
        // Only the alpha changes; red, green and blue keep their current values.
        Color c = gr->color();
        c.a = v.x;
        gr->setColor(c);
      }
      return;
  }
}

void TweenAnimation::Start() {
  if (autoPlay) Play();
}

void TweenAnimation::Play() {
  if (_tween.IsPlaying()) return;
  if (!_captured) {
    _first = Read();
    _captured = true;
  }
  Begin();
}

void TweenAnimation::Restart() {
  // The old tween must stop before the first value is written, or it could go on moving the
  // property.
  _tween.Kill();
  if (_captured) {
    Write(_first);
  } else {
    _first = Read();
    _captured = true;
  }
  Begin();
}

void TweenAnimation::Begin() {
  ++_plays;
  // The offset counts from the captured value, not the current one, so replays don't drift: from
  // 10 with endValue 5, each pass ends at 15, never at 20.
  Vector3 end = relative ? _first + endValue : endValue;
  _tween = Tween::Vector([this] { return Read(); }, [this](Vector3 v) { Write(v); }, end, duration, this)
               .SetEase(ease)
               .SetLoops(loops, loopType)
               .SetDelay(delay);
}

// Only the authored options are visited; the captured value, the running tween and the play count
// are runtime state.
void TweenAnimation::VisitFields(FieldVisitor& v) {
  v.Field("animationType", animationType);
  v.Field("endValue", endValue);
  v.Field("duration", duration);
  v.Field("delay", delay);
  v.Field("ease", ease);
  v.Field("loops", loops);
  v.Field("loopType", loopType);
  v.Field("relative", relative);
  v.Field("autoPlay", autoPlay);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::TweenAnimation)
