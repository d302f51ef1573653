#pragma once
#include "engine/math/Vector3.h"
#include "engine/routines/InlineFunction.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Object;
class Transform;

// Starts tweens on the current runtime's tween runner. Every tween starts with the runner's
// settings (default ease out-quad, game time) and runs in its next pass. Tweens on a transform
// stop silently when the transform's object is destroyed; so do getter/setter tweens given a
// `target`. Canvas properties become one-line helpers over Float and Vector:
//
//   Tween::Float([g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, 1.0f, 0.3f, g);
struct Tween {
  // A float read through `getter` when the tween starts and written through `setter`.
  static TweenHandle Float(InlineFunction<float()> getter, InlineFunction<void(float)> setter, float end,
                           float duration, const Object* target = nullptr);
  // The same for a three-component value.
  static TweenHandle Vector(InlineFunction<Vector3()> getter, InlineFunction<void(Vector3)> setter, Vector3 end,
                            float duration, const Object* target = nullptr);

  // World position.
  static TweenHandle Move(Transform* t, Vector3 end, float duration);
  // Local position.
  static TweenHandle MoveLocal(Transform* t, Vector3 end, float duration);
  // Local rotation turned by `eulerDelta` degrees from its Euler angles at the start, each
  // angle moving linearly (the direct path: +85 on y sweeps through every yaw in between,
  // +270 goes the long way round).
  static TweenHandle RotateLocalBy(Transform* t, Vector3 eulerDelta, float duration);
  // World rotation to the given Euler angles by the shortest path.
  static TweenHandle Rotate(Transform* t, Vector3 eulerAngles, float duration);
  // Local scale, uniform or per axis.
  static TweenHandle Scale(Transform* t, float end, float duration);
  static TweenHandle Scale(Transform* t, Vector3 end, float duration);

  // Calls `fn` after `seconds` (game time; SetTimeScaleIndependent() for real time). The
  // call is the tween's completion: killing the handle before it runs cancels it.
  static TweenHandle DelayedCall(float seconds, InlineFunction<void()> fn);
};

}  // namespace engine
