/*
 * Holds the list of states that animators look up by name and then address by index. Indices
 * follow the order of adding.
 */
#include "engine/animation/AnimatorController.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/animation/AnimationClip.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"

ENGINE_REGISTER_TYPE(engine::AnimatorController)

namespace engine {

void AnimatorState::VisitFields(FieldVisitor& v) {
  v.Field("name", name);
  v.Field("clip", clip);
  v.Field("speed", speed);
  v.Field("onEnd", onEnd);
}

// A 3 s clip at speed -1.5 takes 2 s. The check on `s` also prevents a division by zero.
float AnimatorState::length() const {
  float s = std::fabs(speed);
  return clip && s > 0 ? clip->length() / s : 0.0f;
}

void AnimatorController::AddState(std::string name, AnimationClip* clip, float speed, std::string onEnd) {
  _states.push_back({std::move(name), clip, speed, std::move(onEnd)});
}

// With duplicate names the first one wins.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < _states.size(); ++i)
    if (_states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::defaultStateIndex() const {
  // A default name that matches no state falls through to the first state.
  if (!_defaultState.empty())
    if (int i = FindState(_defaultState); i >= 0) return i;
  return _states.empty() ? -1 : 0;
}

void AnimatorController::VisitFields(FieldVisitor& v) {
  v.Field("states", _states);
  v.Field("defaultState", _defaultState);
}

}  // namespace engine
