#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/Vector3.h"
#include "engine/routines/RoutineHandle.h"

class LevelStarted_Event;
namespace engine {
class Transform;
}
namespace Orvane::Systems::Core::Events {
class SimpleEvent;
}

namespace ov_thudder::Scripts::Gameplay {

// Now and then a remark floats beside the body when it has flown a while without hitting
// anything. On LevelStarted_Event a call to ShowMessage is scheduled `_flyTime` seconds of
// game time later (tied to this object); any obstacle hit (`_onHit`) cancels it for the whole
// flight. ShowMessage shows nothing when a uniform draw in [0, 1] exceeds `_chance`; otherwise
// it copies the remark template at the target's position plus `_offset` with one entry of
// `_messageList`, picked uniformly, following the target for 5 seconds of real time. A newer
// LevelStarted_Event overwrites the handle of an older call that still waits (which still
// fires). An empty remark list is a content fault and shows nothing.
class FlyTextHandler : public engine::Behaviour {
 public:
  static constexpr float kRemarkFollowSeconds = 5;

  void OnEnable() override;
  void OnDisable() override;
  void ShowMessage();
  void VisitFields(engine::FieldVisitor& v) override;

  const engine::RoutineHandle& delayRoutine() const { return _delayRoutine; }
  const std::vector<std::string>& messageList() const { return _messageList; }
  const engine::TemplateRef& textFeedback() const { return _textFeedback; }
  Orvane::Systems::Core::Events::SimpleEvent* onHit() const { return _onHit; }

 private:
  void OnLevelStarted(const LevelStarted_Event&);
  void OnObstacleHit();

  engine::Handle<engine::Transform> _target;
  engine::Vector3 _offset;
  float _flyTime = 0;
  std::vector<std::string> _messageList;
  Orvane::Systems::Core::Events::SimpleEvent* _onHit = nullptr;
  engine::TemplateRef _textFeedback;
  float _chance = 0;
  engine::RoutineHandle _delayRoutine;
  engine::Subscriptions<2> _subscriptions;
};

}  // namespace ov_thudder::Scripts::Gameplay
