#pragma once

namespace Orvane::Thudder::Scripts::Events {

// Base of the events of the game event bus. An event is a plain object made by the raiser for
// one raise; handlers are chosen by its exact run-time class.
class GameEvent {
 public:
  virtual ~GameEvent() = default;

 protected:
  GameEvent() = default;
  GameEvent(const GameEvent&) = default;
  GameEvent& operator=(const GameEvent&) = default;
};

}  // namespace Orvane::Thudder::Scripts::Events
