#pragma once
#include "game/Systems/UI/VariableText.h"

namespace Orvane::Systems::Core::ReactiveVariables {
class IntVariable;
}

// A canvas text showing an integer variable.
class IntVariableText : public VariableText<Orvane::Systems::Core::ReactiveVariables::IntVariable> {};
