/*
 * Starts tweens by asking the current TweenRunner for a slot and filling in what the kind of tween
 * needs. Durations go through CheckedDuration first; Create then hands back a handle and a slot
 * pointer, and the end value or callbacks are written only if that pointer is set. A dead
 * transform or a missing getter or setter is logged and gives an empty handle. The starters that
 * act on a transform differ only in the kind, the end value and the name used in warnings.
 */
#include "engine/tween/Tween.h"

#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Transform.h"
#include "engine/math/Ease.h"
#include "engine/math/Vector3.h"
#include "engine/routines/InlineFunction.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

namespace {
TweenHandle TransformTween(TweenRunner::Kind kind, Transform* t, Vector3 end, float duration, const char* what) {
  if (!IsAlive(t)) {
    PlatformLog::Warning(std::string(what) + ": no transform to tween");
    // Setters chained on this empty handle do nothing, so callers need not check it before
    // configuring.
    return {};
  }
  // Left uninitialised, so this relies on Create assigning it in every case, null included, before
  // the test below.
  TweenRunner::Slot* s;
  TweenHandle h = TweenRunner::Get().Create(kind, TweenRunner::CheckedDuration(duration, what), t, s);
  if (s) s->to = end;
  return h;
}
}  // namespace

TweenHandle Tween::Float(InlineFunction<float()> getter, InlineFunction<void(float)> setter, float end, float duration,
                         const Object* target) {
  if (!getter || !setter) {
    PlatformLog::Warning("Tween::Float: a getter and a setter are needed");
    return {};
  }
  TweenRunner::Slot* s;
  TweenHandle h = TweenRunner::Get().Create(TweenRunner::Kind::Float,
                                            TweenRunner::CheckedDuration(duration, "Tween::Float"), target, s);
  if (s) {
    s->getFloat = std::move(getter);
    s->setFloat = std::move(setter);
    // A float tween uses only the x component of the slot's end vector.
    s->to.x = end;
  }
  return h;
}

TweenHandle Tween::Vector(InlineFunction<Vector3()> getter, InlineFunction<void(Vector3)> setter, Vector3 end,
                          float duration, const Object* target) {
  if (!getter || !setter) {
    PlatformLog::Warning("Tween::Vector: a getter and a setter are needed");
    return {};
  }
  TweenRunner::Slot* s;
  TweenHandle h = TweenRunner::Get().Create(TweenRunner::Kind::Vector,
                                            TweenRunner::CheckedDuration(duration, "Tween::Vector"), target, s);
  if (s) {
    s->getVector = std::move(getter);
    s->setVector = std::move(setter);
    s->to = end;
  }
  return h;
}

TweenHandle Tween::Move(Transform* t, Vector3 end, float duration) {
  return TransformTween(TweenRunner::Kind::Position, t, end, duration, "Tween::Move");
}

TweenHandle Tween::MoveLocal(Transform* t, Vector3 end, float duration) {
  return TransformTween(TweenRunner::Kind::LocalPosition, t, end, duration, "Tween::MoveLocal");
}

TweenHandle Tween::RotateLocalBy(Transform* t, Vector3 eulerDelta, float duration) {
  // For this kind the slot's end vector holds the turn to add, not a final orientation.
  return TransformTween(TweenRunner::Kind::LocalEulerAdd, t, eulerDelta, duration, "Tween::RotateLocalBy");
}

TweenHandle Tween::Rotate(Transform* t, Vector3 eulerAngles, float duration) {
  return TransformTween(TweenRunner::Kind::Rotation, t, eulerAngles, duration, "Tween::Rotate");
}

TweenHandle Tween::Scale(Transform* t, float end, float duration) { return Scale(t, Vector3(end, end, end), duration); }

TweenHandle Tween::Scale(Transform* t, Vector3 end, float duration) {
  return TransformTween(TweenRunner::Kind::LocalScale, t, end, duration, "Tween::Scale");
}

// The wait is stored as the tween's duration, not as its delay, so a SetDelay on the handle is a
// separate setting. With no target passed, the call is tied to an object only if SetLink is used.
TweenHandle Tween::DelayedCall(float seconds, InlineFunction<void()> fn) {
  TweenRunner::Slot* s;
  TweenHandle h = TweenRunner::Get().Create(TweenRunner::Kind::Call,
                                            TweenRunner::CheckedDuration(seconds, "Tween::DelayedCall"), nullptr, s);
  if (s) {
    s->action = std::move(fn);
    // Overrides the runner's default ease, since the duration here only measures a wait.
    s->ease = Ease::Linear;
  }
  return h;
}

}  // namespace engine
