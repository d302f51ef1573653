#pragma once
#include "game/Systems/UI/UITextVariableDisplay.h"

namespace Orvane::Systems::Core::ReactiveVariables {
class IntVariable;
}

// A canvas text showing an integer variable; it refreshes at every activation, at start and on
// each change.
class UIText_IntVariableDisplay
    : public UITextVariableDisplay<Orvane::Systems::Core::ReactiveVariables::IntVariable, true> {};
