#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

class AnimationClip;

// A named state: a clip played at a speed (negative speeds are read as their size). `onEnd`,
// when set, names an animation event method called each time the play reaches the clip's end.
struct AnimatorState {
  std::string name;
  AnimationClip* clip = nullptr;
  float speed = 1;
  std::string onEnd;
  void VisitFields(FieldVisitor& v);
  // Seconds the state takes to play its clip once (0 without a clip or at speed 0).
  float length() const;
};

// The states an Animator can play, shared by every animator that uses it.
class AnimatorController : public DataAsset {
 public:
  AnimatorController() = default;
  explicit AnimatorController(std::string name) : DataAsset(std::move(name)) {}

  const std::vector<AnimatorState>& states() const { return _states; }
  void AddState(std::string name, AnimationClip* clip, float speed = 1, std::string onEnd = {});
  // Index of the named state, or -1.
  int FindState(std::string_view name) const;
  // The state an animator enters first: the named default state, else the first one (-1: none).
  int defaultStateIndex() const;
  const std::string& defaultState() const { return _defaultState; }
  void setDefaultState(std::string name) { _defaultState = std::move(name); }

  void VisitFields(FieldVisitor& v) override;

 private:
  std::vector<AnimatorState> _states;
  std::string _defaultState;
};

}  // namespace engine
