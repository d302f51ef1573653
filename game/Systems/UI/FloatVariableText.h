#pragma once
#include "game/Systems/UI/VariableText.h"

namespace Orvane::Systems::Core::ReactiveVariables {
class FloatVariable;
}

// A canvas text showing a float variable truncated to a whole number.
class FloatVariableText : public VariableText<Orvane::Systems::Core::ReactiveVariables::FloatVariable> {};
