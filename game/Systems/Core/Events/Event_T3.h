#pragma once
#include "game/Systems/Core/Events/EventAsset.h"

namespace Orvane {

// An event asset that passes a T, a U and a V to its handlers.
template <class T, class U, class V>
class Event_T3
    : public Systems::Core::Events::EventAsset<Systems::Core::Events::EventArg<T>, Systems::Core::Events::EventArg<U>,
                                               Systems::Core::Events::EventArg<V>> {
 protected:
  Event_T3() = default;
};

}  // namespace Orvane
