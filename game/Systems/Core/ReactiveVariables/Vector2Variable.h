/*
 * A two-component vector value asset; a write replaces the whole vector and notifies once.
 */
#pragma once
#include "engine/math/Vector2.h"
#include "game/Systems/Core/ReactiveVariables/ReactiveVariable.h"

namespace Orvane::Systems::Core::ReactiveVariables {

class Vector2Variable : public ReactiveVariable<engine::Vector2> {};

}  // namespace Orvane::Systems::Core::ReactiveVariables
