#pragma once
#include "game/Systems/Core/Events/EventAsset.h"

namespace Orvane {

// An event asset that passes a T and a U to its handlers.
template <class T, class U>
class Event_T2
    : public Systems::Core::Events::EventAsset<Systems::Core::Events::EventArg<T>, Systems::Core::Events::EventArg<U>> {
 protected:
  Event_T2() = default;
};

}  // namespace Orvane
