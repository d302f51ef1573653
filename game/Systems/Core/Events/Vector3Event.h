/*
 * Passes one engine::Vector3, by the route EventArg picks for it.
 */
#pragma once
#include "engine/math/Vector3.h"
#include "game/Systems/Core/Events/Event.h"

class Vector3Event : public Orvane::Systems::Core::Events::Event<engine::Vector3> {};
