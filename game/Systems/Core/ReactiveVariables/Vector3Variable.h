/*
 * A three-component vector value asset; a write replaces the whole vector and notifies once.
 */
#pragma once
#include "engine/math/Vector3.h"
#include "game/Systems/Core/ReactiveVariables/ReactiveVariable.h"

namespace Orvane::Systems::Core::ReactiveVariables {

class Vector3Variable : public ReactiveVariable<engine::Vector3> {};

}  // namespace Orvane::Systems::Core::ReactiveVariables
