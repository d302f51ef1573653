/*
 * Formats a zero-based level index as the number a player reads, and has the content check report
 * a display with no index variable.
 */
#include "game/Scripts/UI/UILevelNumberDisplay.h"

#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Utility/NumberFormat.h"

using Orvane::Systems::Utility::NumberFormat;

std::string UILevelNumberDisplay::TextOf(const Orvane::Systems::Core::ReactiveVariables::IntVariable& variable) const {
  // Index 0 reads as 1. The value becomes a double before the addition, so even the largest int
  // cannot overflow.
  const double number = static_cast<double>(variable.Value()) + 1.0;
  // An empty pattern gives the bare number.
  return _context.empty() ? NumberFormat::Format(number, "", true) : NumberFormat::Composite(_context, number, true);
}

void UILevelNumberDisplay::VisitFields(engine::FieldVisitor& v) {
  v.Field("_variable", _variable);
  v.Field("_context", _context);
}

ENGINE_REGISTER_TYPE(UILevelNumberDisplay)

ENGINE_REGISTER_TYPE_CHECK(UILevelNumberDisplay, [](UILevelNumberDisplay& d, engine::ContentCheckContext& ctx) {
  if (!d.variable()) ctx.Fault(&d, "_variable is not set: the badge would show no level number");
})
