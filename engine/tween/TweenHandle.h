#pragma once
#include <cstdint>

#include "engine/math/Ease.h"
#include "engine/routines/InlineFunction.h"

namespace engine {

class AnimationCurve;
class Object;

// How a tween with several loops repeats: Restart jumps back to the start value for each
// loop; Yoyo plays every second loop backwards (back-and-forth: 2 loops go to the end value
// and back).
enum class LoopType : uint8_t { Restart, Yoyo };

// Names one tween of the tween runner. A tween is playing from its creation (its delay
// included) until it completes or is killed; an empty, completed or killed handle is not
// playing, and killing it does nothing. The setters configure the tween and return the
// handle, so they chain:
//
//   TweenHandle h = Tween::Move(t, target, 1.7f).SetEase(Ease::InBack).SetLink(gameObject())
//                       .OnComplete([] { ... });
//
// Configure a tween right after creating it: its start value, delay and relative end are
// taken when it first runs, at the runner's next pass; SetDelay, SetRelative and
// SetTimeScaleIndependent are ignored (with a warning) once it has started. An exception
// thrown by a getter, setter or callback is logged as an error and kills that tween.
class TweenHandle {
 public:
  TweenHandle() = default;

  bool IsPlaying() const;
  // Stops the tween where it stands; its completion callback does not run.
  void Kill() const;
  bool empty() const { return _generation == 0; }
  void Reset() { *this = TweenHandle(); }

  TweenHandle SetEase(Ease ease) const;
  // Eases by a curve read over [0, 1]: an authored one is copied, a stock one sets its ease.
  TweenHandle SetEase(const AnimationCurve& curve) const;
  // `loops` passes of the duration each; -1 loops for ever (such a tween never completes).
  TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // Seconds (on the tween's clock) before the tween starts; it reads its start value then.
  TweenHandle SetDelay(float seconds) const;
  // Runs once when the tween completes (not when it is killed).
  TweenHandle OnComplete(InlineFunction<void()> fn) const;
  // Kills the tween (without completing it) once `object` is destroyed.
  TweenHandle SetLink(const Object* object) const;
  // The end value is taken as an offset from the start value.
  TweenHandle SetRelative(bool relative = true) const;
  // Unscaled real time instead of game time: the time scale does not slow the tween.
  TweenHandle SetTimeScaleIndependent(bool independent = true) const;

  bool operator==(const TweenHandle&) const = default;

 private:
  friend class TweenRunner;
  TweenHandle(uint32_t owner, uint32_t slot, uint32_t generation)
      : _owner(owner), _slot(slot), _generation(generation) {}
  uint32_t _owner = 0;
  uint32_t _slot = 0;
  uint32_t _generation = 0;
};

}  // namespace engine
