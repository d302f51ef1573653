#pragma once
// The events of the level cycle, raised on the game event bus.
#include "engine/math/Vector3.h"
#include "game/Systems/Core/EventBus/GameEvent.h"

// The level instance was created.
class LevelSpawned_Event : public Orvane::Thudder::Scripts::Events::GameEvent {};
// The start button was pressed.
class LevelBegin_Event : public Orvane::Thudder::Scripts::Events::GameEvent {};
// The bully kicked; `direction` is the kick vector.
class Thudder_Event : public Orvane::Thudder::Scripts::Events::GameEvent {
 public:
  explicit Thudder_Event(engine::Vector3 kick) : direction(kick) {}
  engine::Vector3 direction;
};
// The body was thrown.
class LevelStarted_Event : public Orvane::Thudder::Scripts::Events::GameEvent {};
// A body-part hit video was triggered.
class BoneHit_Event : public Orvane::Thudder::Scripts::Events::GameEvent {};
// The body hit the ground: the finish view comes in.
class ShowFinalCamera_Event : public Orvane::Thudder::Scripts::Events::GameEvent {};
// The body was found to have stopped.
class PlayerNotMoving_Event : public Orvane::Thudder::Scripts::Events::GameEvent {};
// The level is over.
class LevelEnded_Event : public Orvane::Thudder::Scripts::Events::GameEvent {};
// The continue button was pressed: the level instance goes.
class LevelDestroyed_Event : public Orvane::Thudder::Scripts::Events::GameEvent {};
