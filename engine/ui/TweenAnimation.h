#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Ease.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

// The property an authored tween animation moves on its own object.
enum class TweenAnimationType : int32_t { LocalMove, AnchorPos, Scale, LocalRotate, Fade };

// A tween authored in scene data: one property of its own object (local position, anchored
// position, local scale, local Euler angles, or the alpha of its canvas group, else of its
// graphic) tweened to `endValue` with the tween options below. It plays at start when
// `autoPlay` is set. Restart() puts the property back at the value it had when the animation
// first played and plays it again from its beginning, delay included; a screen panel does
// this for its popped-in children once they have grown in.
//   endValue: x, y, z for moves, scales and angles; x, y for AnchorPos; x for Fade. With
//   `relative` it is an offset from that first value.
class TweenAnimation : public Behaviour {
 public:
  TweenAnimationType animationType = TweenAnimationType::LocalMove;
  Vector3 endValue;
  float duration = 1;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  int32_t loops = 1;  // -1: for ever
  LoopType loopType = LoopType::Restart;
  bool relative = false;
  bool autoPlay = true;

  void Start() override;
  // Starts the animation unless it is playing.
  void Play();
  // Kills a running pass where it stands, returns to the first value and plays again.
  void Restart();
  bool IsPlaying() const { return _tween.IsPlaying(); }
  // Times the animation has been started (by Play or Restart).
  int plays() const { return _plays; }
  void VisitFields(FieldVisitor& v) override;

 private:
  Vector3 Read() const;
  void Write(Vector3 v);
  void Begin();

  bool _captured = false;
  Vector3 _first;
  TweenHandle _tween;
  int _plays = 0;
};

}  // namespace engine
