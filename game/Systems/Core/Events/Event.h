#pragma once
#include "game/Systems/Core/Events/EventAsset.h"

namespace Orvane::Systems::Core::Events {

// An event asset that passes one value of T to its handlers.
template <class T>
class Event : public EventAsset<EventArg<T>> {
 public:
  using ValueType = T;

 protected:
  Event() = default;
};

}  // namespace Orvane::Systems::Core::Events
