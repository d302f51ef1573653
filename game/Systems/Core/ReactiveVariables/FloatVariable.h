/*
 * A float value asset that notifies through the inherited SetValue.
 */
#pragma once
#include "game/Systems/Core/ReactiveVariables/ReactiveVariable.h"

namespace Orvane::Systems::Core::ReactiveVariables {

class FloatVariable : public ReactiveVariable<float> {};

}  // namespace Orvane::Systems::Core::ReactiveVariables
