#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatedBodies.h"
#include "engine/core/Component.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class AnimatorController;
class Transform;

enum class AnimatorUpdateMode : int32_t { Normal, UnscaledTime };

// Plays the states of an AnimatorController on the bones under its object, in game time (or
// unscaled time). Each Update advances the state times and writes the bones' local positions and
// rotations; bones a state's clip does not animate are left alone.
//
// A cross-fade blends from the current state (still playing) into the new one (from its start)
// over a duration: linearly, the new state's weight going from 0 to 1. A cross-fade that
// interrupts another blends from the pose reached at that moment, held still. During a blend a
// bone that only one side animates blends with the pose it had when the animator bound its
// bones. Clip events and state ends (AnimationEvent) fire during Advance, after the times
// moved and before the pose is written, for the states that play in the step. Switching the animator off (setEnabled(false)) leaves the bones as they are; the state
// is kept and play continues when it is switched on again.
class Animator : public Component {
 public:
  AnimatorController* controller() const { return _controller; }
  void setController(AnimatorController* c);
  float speed() const { return _speed; }
  void setSpeed(float s) { _speed = s; }
  AnimatorUpdateMode updateMode() const { return _updateMode; }
  void setUpdateMode(AnimatorUpdateMode m) { _updateMode = m; }

  bool HasState(std::string_view state) const;
  // Jumps into the state at `normalizedTime` (a fraction of its length), ending any blend.
  void Play(std::string_view state, float normalizedTime = 0);
  // Cross-fade over a fraction of the target state's length.
  void CrossFade(std::string_view state, float normalizedTransitionDuration);
  // Cross-fade over `seconds`.
  void CrossFadeInFixedTime(std::string_view state, float seconds);

  // "" while there is no state.
  const std::string& currentStateName() const;
  float currentStateTime() const { return _current.time; }
  // Time over the state's length; counts on past 1 (loops, or a held end).
  float currentNormalizedTime() const;
  bool IsInTransition() const { return _transition; }
  const std::string& nextStateName() const;
  // Weight of the state being faded into: 0 at the start of the blend, 1 at its end.
  float transitionWeight() const;
  float transitionDuration() const { return _transition ? _transitionDuration : 0.0f; }

  // Advances by `dt` seconds and writes the pose (Update calls it with the frame's step).
  void Advance(float dt);
  // Looks the bones up again (after the hierarchy under the animator changed).
  void Rebind();

  void Awake() override;
  void Update() override;
  // Gives back the rag-doll bodies the animator took over (see AnimatedBodies).
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  struct StateTime {
    int state = -1;
    float time = 0;
    bool entered = true;  // not advanced since it was entered: events at its start time are due
  };
  struct BonePose {
    Vector3 position;
    Quaternion rotation;
    bool hasPosition = false;
    bool hasRotation = false;
  };

  bool EnsureBound();
  int FindStateOrReport(std::string_view state, const char* what) const;
  void Fade(int state, float seconds);
  void Sample(const StateTime& st, std::vector<BonePose>& out) const;
  void ComputePose(std::vector<BonePose>& out);
  float StateSpeed(int state) const;

  AnimatorController* _controller = nullptr;
  float _speed = 1;
  AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;

  StateTime _current;
  StateTime _next;
  bool _transition = false;
  bool _fromSnapshot = false;
  float _transitionElapsed = 0;
  float _transitionDuration = 0;

  // Bindings: one entry per distinct bone path of the controller's clips.
  const AnimatorController* _boundController = nullptr;
  bool _bound = false;
  std::vector<std::string> _bonePaths;
  std::vector<ObjectId> _bones;
  std::vector<BonePose> _bindPose;
  std::vector<std::vector<int32_t>> _curveBones;  // per state, per curve: bone index or -1
  std::vector<BonePose> _poseA, _poseB, _poseOut, _snapshot;
  // Bones with rigid bodies follow the pose while the animator is on.
  AnimatedBodies _bodies;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::AnimatorUpdateMode> {
  static constexpr engine::EnumEntry entries[] = {{"Normal", 0}, {"UnscaledTime", 1}};
};
