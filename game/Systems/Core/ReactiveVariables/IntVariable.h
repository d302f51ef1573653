/*
 * A 32-bit integer value asset, with writes and notification inherited unchanged.
 */
#pragma once
#include <cstdint>

#include "game/Systems/Core/ReactiveVariables/ReactiveVariable.h"

namespace Orvane::Systems::Core::ReactiveVariables {

class IntVariable : public ReactiveVariable<int32_t> {};

}  // namespace Orvane::Systems::Core::ReactiveVariables
