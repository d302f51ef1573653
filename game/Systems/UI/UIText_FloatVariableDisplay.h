#pragma once
#include "game/Systems/UI/UITextVariableDisplay.h"

namespace Orvane::Systems::Core::ReactiveVariables {
class FloatVariable;
}

// A canvas text showing a float variable; it refreshes at start and on each change.
class UIText_FloatVariableDisplay
    : public UITextVariableDisplay<Orvane::Systems::Core::ReactiveVariables::FloatVariable, false> {};
