/*
 * A text value asset; SetValue announces even a write of equal text.
 */
#pragma once
#include <string>

#include "game/Systems/Core/ReactiveVariables/ReactiveVariable.h"

namespace Orvane::Systems::Core::ReactiveVariables {

class StringVariable : public ReactiveVariable<std::string> {};

}  // namespace Orvane::Systems::Core::ReactiveVariables
