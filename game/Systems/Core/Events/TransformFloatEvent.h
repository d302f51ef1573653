/*
 * Passes a Transform pointer and a float, both by value, in that order.
 */
#pragma once
#include "engine/core/Transform.h"
#include "game/Systems/Core/Events/Event_T2.h"

namespace ov_systems::Scripts::_Systems::Core::Events {

class TransformFloatEvent : public Orvane::Event_T2<engine::Transform*, float> {};

}  // namespace ov_systems::Scripts::_Systems::Core::Events
