/*
 * Plays a controller's states on a transform hierarchy. EnsureBound turns the curve paths of the
 * controller's clips into one shared bone list, and every pose buffer is indexed by that list.
 * Play and the cross-fades only change which states run and at what times; Advance moves those
 * times, fires events, has ComputePose sample and blend, and writes the result to the transforms.
 * Code that samples or indexes states needs a successful EnsureBound first, because the
 * curve-to-bone maps must match the controller's states.
 */
#include "engine/animation/Animator.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"

ENGINE_REGISTER_TYPE(engine::Animator)

namespace engine {

namespace {
// The name getters return references, so the empty answer needs a string that outlives the call.
const std::string kNoState;
}

// Old state indices mean nothing in another controller, so both go back to -1; the next Advance
// binds again and enters the default state.
void Animator::setController(AnimatorController* c) {
  _controller = c;
  _bound = false;
  _current = {};
  _next = {};
  _transition = false;
}

// A state already chosen by Play before Awake is kept.
void Animator::Awake() {
  if (EnsureBound() && _current.state < 0) _current = {_controller->defaultStateIndex(), 0};
}

void Animator::Update() {
  Advance(_updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

// Only marks the binding as outdated: states and times stay, and the next EnsureBound does the
// lookup and takes a new bind pose.
void Animator::Rebind() { _bound = false; }

void Animator::OnDisable() { _bodies.Release(); }

// Returns false only without a controller. Otherwise the binding is reused while it still fits, or
// rebuilt from nothing.
bool Animator::EnsureBound() {
  if (!_controller) return false;
  if (_bound && _boundController == _controller) {
    // A clip edited after binding (curves added) needs a new binding.
    const auto& states = _controller->states();
    // Counts are compared: states, then curves per state, where a state without a clip counts as 0
    // curves.
    bool stale = states.size() != _curveBones.size();
    for (size_t s = 0; !stale && s < states.size(); ++s)
      stale = (states[s].clip ? states[s].clip->curves().size() : 0) != _curveBones[s].size();
    if (!stale) return true;
  }
  _bound = true;
  _boundController = _controller;
  _bonePaths.clear();
  _bones.clear();
  _bindPose.clear();
  _curveBones.clear();
  std::string owner = gameObject() ? gameObject()->name() : name();
  for (const AnimatorState& st : _controller->states()) {
    auto& map = _curveBones.emplace_back();
    if (!st.clip) continue;
    for (const BoneCurve& curve : st.clip->curves()) {
      int32_t index = -1;
      // Curves with the same path share one index, which lets two states blend bone by bone. With
      // curves Hip and Arm in state 0 and Arm in state 1, the paths are {Hip, Arm} and the maps
      // {0, 1} and {1}.
      for (size_t b = 0; b < _bonePaths.size(); ++b)
        if (_bonePaths[b] == curve.path) index = static_cast<int32_t>(b);
      if (index < 0) {
        // An empty path means the animator's own transform. A path that is not found still gets an
        // entry, so the lists stay parallel, Sample has a valid index, and the warning appears
        // once per path and binding.
        Transform* bone = curve.path.empty() ? transform() : transform()->Find(curve.path);
        if (!bone)
          PlatformLog::Warning("Animator on '" + owner + "': clip '" + st.clip->name() + "' animates '" + curve.path +
                               "', which is not under the object");
        index = static_cast<int32_t>(_bonePaths.size());
        _bonePaths.push_back(curve.path);
        _bones.push_back(bone ? bone->id() : ObjectId{});
        BonePose bind;
        // The local pose at this moment stands in for a side of a blend that does not animate the
        // bone.
        if (bone) bind = {bone->localPosition(), bone->localRotation(), true, true};
        _bindPose.push_back(bind);
      }
      map.push_back(index);
    }
  }
  size_t n = _bonePaths.size();
  // Sample and ComputePose index these buffers by bone without checking, so all must have the new
  // size.
  _poseA.assign(n, {});
  _poseB.assign(n, {});
  _poseOut.assign(n, {});
  _snapshot.assign(n, {});
  // The bodies are bound in the order of _bones, since Advance passes the same index to Follow.
  _bodies.Bind(_bones);
  return true;
}

// An index of 0 or more also proves that a controller is set; the callers rely on this when they
// use _controller without a check.
int Animator::FindStateOrReport(std::string_view state, const char* what) const {
  int i = _controller ? _controller->FindState(state) : -1;
  if (i < 0)
    PlatformLog::Error(std::string(what) + ": the animator on '" + (gameObject() ? gameObject()->name() : name()) +
                       "' has no state '" + std::string(state) + "'" + (_controller ? "" : " (no controller)"));
  return i;
}

bool Animator::HasState(std::string_view state) const { return _controller && _controller->FindState(state) >= 0; }

float Animator::StateSpeed(int state) const {
  return std::fabs(_controller->states()[static_cast<size_t>(state)].speed);
}

// State time is in seconds at the state's speed. A 2 s clip at speed 2 has length 1, so 0.5 gives
// time 0.5, which Sample turns into clip time 1. `entered` takes its default of true, so an event
// exactly at the start time still fires.
void Animator::Play(std::string_view state, float normalizedTime) {
  int i = FindStateOrReport(state, "Animator.Play");
  if (i < 0) return;
  EnsureBound();
  float len = _controller->states()[static_cast<size_t>(i)].length();
  _current = {i, std::isfinite(normalizedTime) ? normalizedTime * len : 0.0f};
  _transition = false;
  _fromSnapshot = false;
}

// A target state of length 0 gives a duration of 0, which Fade treats as a direct switch.
void Animator::CrossFade(std::string_view state, float normalizedTransitionDuration) {
  int i = FindStateOrReport(state, "Animator.CrossFade");
  if (i < 0) return;
  Fade(i, normalizedTransitionDuration * _controller->states()[static_cast<size_t>(i)].length());
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds) {
  int i = FindStateOrReport(state, "Animator.CrossFadeInFixedTime");
  if (i < 0) return;
  Fade(i, seconds);
}

void Animator::Fade(int state, float seconds) {
  EnsureBound();
  // Written as a negation so that NaN also switches directly. Without a current state there is
  // nothing to blend from.
  if (!(seconds > 0) || _current.state < 0) {
    _current = {state, 0};
    _transition = false;
    _fromSnapshot = false;
    return;
  }
  if (_transition) {
    // Interrupted: blend on from the pose reached so far, held still.
    ComputePose(_poseOut);
    // Computed into _poseOut and then copied, because ComputePose may itself be reading _snapshot
    // when an earlier fade was interrupted too.
    _snapshot = _poseOut;
    _fromSnapshot = true;
    // The interrupted target becomes the current state by name and time, but while _fromSnapshot
    // is set it is neither sampled nor are its events fired.
    _current = _next;
  } else {
    _fromSnapshot = false;
  }
  _next = {state, 0};
  _transition = true;
  _transitionElapsed = 0;
  _transitionDuration = seconds;
}

const std::string& Animator::currentStateName() const {
  if (!_controller || _current.state < 0 || static_cast<size_t>(_current.state) >= _controller->states().size())
    return kNoState;
  return _controller->states()[static_cast<size_t>(_current.state)].name;
}

const std::string& Animator::nextStateName() const {
  if (!_transition || !_controller) return kNoState;
  return _controller->states()[static_cast<size_t>(_next.state)].name;
}

// Not wrapped: 3 s into a state of length 2 reads 1.5.
float Animator::currentNormalizedTime() const {
  if (!_controller || _current.state < 0) return 0;
  float len = _controller->states()[static_cast<size_t>(_current.state)].length();
  return len > 0 ? _current.time / len : 0.0f;
}

float Animator::transitionWeight() const {
  if (!_transition) return 0;
  return _transitionDuration > 0 ? std::fmin(_transitionElapsed / _transitionDuration, 1.0f) : 1.0f;
}

// Fills `out`, one entry per bound bone, with the state's pose. Only the flags are cleared, so a
// position or rotation counts only while its flag is set.
void Animator::Sample(const StateTime& st, std::vector<BonePose>& out) const {
  for (BonePose& p : out) p.hasPosition = p.hasRotation = false;
  const AnimatorState& state = _controller->states()[static_cast<size_t>(st.state)];
  const AnimationClip* clip = state.clip;
  if (!clip) return;
  float len = clip->length();
  // State time runs at the state's speed; clip time wraps for looping clips, else holds the end.
  float t = st.time * StateSpeed(st.state);
  // At clip time 3, a looping 2 s clip is sampled at 1 and any other at 2.
  if (clip->isLooping() && len > 0)
    t = std::fmod(t, len);
  else if (t > len)
    t = len;
  // Play accepts a negative normalized time, and fmod keeps the sign.
  if (t < 0) t = 0;
  const auto& map = _curveBones[static_cast<size_t>(st.state)];
  const auto& curves = clip->curves();
  for (size_t c = 0; c < curves.size(); ++c) {
    int32_t b = map[c];
    BonePose& p = out[static_cast<size_t>(b)];
    if (!curves[c].positions.empty()) {
      p.position = AnimationClip::SamplePosition(curves[c], t);
      p.hasPosition = true;
    }
    if (!curves[c].rotations.empty()) {
      p.rotation = AnimationClip::SampleRotation(curves[c], t);
      p.hasRotation = true;
    }
  }
}

// Uses _poseA and _poseB as scratch space, so `out` must be neither of them.
void Animator::ComputePose(std::vector<BonePose>& out) {
  if (!_transition) {
    Sample(_current, out);
    return;
  }
  const std::vector<BonePose>* from = &_snapshot;
  if (!_fromSnapshot) {
    Sample(_current, _poseA);
    from = &_poseA;
  }
  Sample(_next, _poseB);
  float w = transitionWeight();
  for (size_t b = 0; b < out.size(); ++b) {
    // The side that lacks a value uses the bind pose: if only the new state moves a bone, to x = 4
    // from a bind x of 0, weight 0.25 gives x = 1. A value neither side has stays unflagged and is
    // not written.
    const BonePose &a = (*from)[b], &n = _poseB[b], &bind = _bindPose[b];
    BonePose& o = out[b];
    o.hasPosition = a.hasPosition || n.hasPosition;
    if (o.hasPosition)
      o.position = Vector3::LerpUnclamped(a.hasPosition ? a.position : bind.position,
                                          n.hasPosition ? n.position : bind.position, w);
    o.hasRotation = a.hasRotation || n.hasRotation;
    if (o.hasRotation)
      o.rotation =
          Quaternion::Slerp(a.hasRotation ? a.rotation : bind.rotation, n.hasRotation ? n.rotation : bind.rotation, w);
  }
}

void Animator::Advance(float dt) {
  if (!EnsureBound()) return;
  if (_current.state < 0) {
    _current = {_controller->defaultStateIndex(), 0};
    if (_current.state < 0) return;
  }
  // Negative, NaN and infinite steps count as 0; the pose is still written.
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  float d = dt * std::fabs(_speed);
  // The states that play in this step, as they were before it, for their events.
  const StateTime current0 = _current, next0 = _next;
  const bool blending = _transition, currentShown = !_fromSnapshot;
  // Cleared after the copies were taken and before events run, so a start event fires once, while
  // a state entered by an event handler keeps its own flag for the next step.
  _current.entered = _next.entered = false;
  _current.time += d;
  if (_transition) {
    _next.time += d;
    _transitionElapsed += d;
    if (_transitionElapsed >= _transitionDuration) {
      // The new state's time already includes this step, so it plays on without a jump.
      _current = _next;
      _transition = false;
      _fromSnapshot = false;
    }
  }
  // Events run before ComputePose, so a Play or CrossFade made by a handler already shows in the
  // pose written below.
  if (GameObject* g = gameObject()) {
    const auto& states = _controller->states();
    if (currentShown)
      FireAnimationEvents(*g, states[static_cast<size_t>(current0.state)], current0.time, current0.time + d,
                          current0.entered);
    if (blending)
      FireAnimationEvents(*g, states[static_cast<size_t>(next0.state)], next0.time, next0.time + d, next0.entered);
    if (!EnsureBound() || _current.state < 0) return;  // an event changed the controller
  }
  ComputePose(_poseOut);
  for (size_t b = 0; b < _poseOut.size(); ++b) {
    const BonePose& p = _poseOut[b];
    if (!p.hasPosition && !p.hasRotation) continue;
    // Bones are kept as ids and looked up at each write, so one destroyed since binding is
    // skipped. The cast holds because EnsureBound stores only ids of Transforms here.
    auto* bone = static_cast<Transform*>(Object::Find(_bones[b]));
    if (!bone) continue;
    _bodies.Follow(b);
    if (p.hasPosition) bone->setLocalPosition(p.position);
    if (p.hasRotation) bone->setLocalRotation(p.rotation);
  }
}

// The play position is not among the fields. A controller written here bypasses setController;
// EnsureBound notices it through _boundController.
void Animator::VisitFields(FieldVisitor& v) {
  v.Field("controller", _controller);
  v.Field("speed", _speed);
  v.Field("updateMode", _updateMode);
}

}  // namespace engine
