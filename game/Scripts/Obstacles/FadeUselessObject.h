#pragma once
#include "engine/core/Component.h"
#include "engine/core/Subscriptions.h"
#include "engine/routines/Routine.h"

class LevelStarted_Event;

// A companion of some fading props: on LevelStarted_Event it waits 0.5 seconds of game time
// and changes nothing. Listens from its activation to its deactivation.
class FadeUselessObject : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLevelStarted(const LevelStarted_Event&);
  engine::Routine Wait();
  engine::Subscriptions<1> _subscriptions;
};
