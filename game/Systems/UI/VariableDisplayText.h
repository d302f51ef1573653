#pragma once
#include <string>

#include "game/Systems/Utility/NumberFormat.h"

namespace Orvane::Systems::UI {

// The text of a variable display: the value on its own, or the context pattern with {0}
// standing for it.
inline std::string VariableDisplayText(const std::string& context, double value, bool integral) {
  using Utility::NumberFormat;
  return context.empty() ? NumberFormat::Format(value, "", integral)
                         : NumberFormat::Composite(context, value, integral);
}

}  // namespace Orvane::Systems::UI
