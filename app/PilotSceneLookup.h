#pragma once
// Scene lookups the pilot and the browser probe share: what a player's tap would aim at.
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace thudder {

// The first active object of that name in the loaded scenes, depth first; null when none.
engine::GameObject* FindActive(engine::Runtime& rt, std::string_view name);
// The object's centre in screen pixels (from the bottom left): its rectangle's centre when it
// has one, else its origin.
engine::Vector2 CentreOf(const engine::GameObject& g);

}  // namespace thudder
