#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/FrameService.h"
#include "engine/core/Object.h"
#include "engine/core/SlotTable.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Ease.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/routines/InlineFunction.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

// Library-wide defaults applied to every new tween.
struct TweenSettings {
  Ease defaultEase = Ease::OutQuad;
  bool timeScaleIndependentByDefault = false;  // false: game time, slowed by the time scale
};

// Runs the tweens once per frame after the scheduler (AfterUpdate, order 200), in the order
// they were made. A tween's progress is the time its clock (game or unscaled) has advanced
// since it was made, so one made during Update first moves in the next frame's pass; a
// tween made during the pass (a completion starting the next tween) starts in the next pass.
// A completing tween is set exactly to its final value, stops playing, and then runs its
// completion callback. See Tween for the kinds, TweenHandle for the options.
class TweenRunner : public FrameService {
 public:
  // The runner of the current runtime (created on first use, with the scheduler).
  static TweenRunner& Get();

  TweenRunner();
  ~TweenRunner() override;
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  int order() const override { return 200; }
  void AfterUpdate() override;

  TweenSettings& settings() { return _settings; }
  // Tweens that are playing.
  size_t playingTweens() const { return _playing; }

  // Used by Tween and TweenHandle.
  enum class Kind : uint8_t { Float, Vector, Position, LocalPosition, LocalEulerAdd, Rotation, LocalScale, Call };
  struct Slot {
    bool started = false;
    bool executing = false;  // inside one of its callbacks
    bool killPending = false;
    Kind kind = Kind::Float;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool independent = false;
    int loops = 1;
    float duration = 0;
    float delay = 0;
    double createdGame = 0;
    double createdReal = 0;
    ObjectId target;
    ObjectId link;
    Vector3 from, to;
    InlineFunction<void(float)> setFloat;  // hot fields first: a frame reads the lines above
    InlineFunction<void(Vector3)> setVector;
    Quaternion qFrom, qTo;
    InlineFunction<float()> getFloat;
    InlineFunction<Vector3()> getVector;
    AnimationCurve curve;
    InlineFunction<void()> action;  // delayed calls
    InlineFunction<void()> onComplete;
  };
  static TweenRunner* Find(uint32_t serial);
  // `seconds` as a duration or delay: NaN and negative ones become 0, with a warning naming `what`.
  static float CheckedDuration(float seconds, const char* what);
  // A new tween of `kind` (null when `target` is given but not alive).
  TweenHandle Create(Kind kind, float duration, const Object* target, Slot*& slot);
  Slot* Lookup(uint32_t slot, uint32_t generation);
  void Kill(uint32_t slot, uint32_t generation);

 private:
  struct Entry {
    uint32_t slot;
    uint32_t generation;
  };
  void Advance(uint32_t i, double game, double real);
  bool Startup(uint32_t i);
  bool Apply(uint32_t i, float fraction);
  void Free(uint32_t i);
  // A playing tween's slot, for the pass over the active list.
  const Slot* Playing(const Entry& e) const;

  uint32_t _serial;
  TweenSettings _settings;
  // A slot stays where it is while one of its callbacks runs and makes new tweens.
  SlotTable<Slot> _slots;
  size_t _freedInPass = 0;
  std::vector<Entry> _active;
  size_t _playing = 0;
};

}  // namespace engine
