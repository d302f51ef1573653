#pragma once
#include "engine/core/GameObject.h"
#include "game/Systems/Core/Events/Event.h"

namespace Orvane::Systems::Core::Events {

// Passes a scene object to its handlers.
class SceneObjectEvent : public Event<engine::GameObject*> {};

}  // namespace Orvane::Systems::Core::Events
