/*
 * A bool value asset; storage and notification come from ReactiveVariable.
 */
#pragma once
#include "game/Systems/Core/ReactiveVariables/ReactiveVariable.h"

namespace Orvane::Systems::Core::ReactiveVariables {

class BoolVariable : public ReactiveVariable<bool> {};

}  // namespace Orvane::Systems::Core::ReactiveVariables
