/*
 * Keeps a text element in step with an integer variable: activation subscribes UpdateText to its
 * changes, and deactivation unsubscribes it.
 */
#include "game/Scripts/UI/UILevelNumberDisplay.h"

#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Utility/NumberFormat.h"

using Orvane::Systems::Utility::NumberFormat;

void UILevelNumberDisplay::OnEnable() {
  if (_variable) _variable->onValueChanged.Add<&UILevelNumberDisplay::UpdateText>(this);
  // Changes made while the display was inactive were not heard, so the text is brought up to date
  // at once.
  UpdateText();
}

void UILevelNumberDisplay::OnDisable() {
  if (_variable) _variable->onValueChanged.Remove<&UILevelNumberDisplay::UpdateText>(this);
}

void UILevelNumberDisplay::UpdateText() {
  if (!_variable) return;
  // Index 0 shows as 1. Converting before adding keeps the largest integer index from overflowing.
  const double number = static_cast<double>(_variable->Value()) + 1.0;
  // With the pattern "Level {0}", index 4 gives "Level 5"; with no pattern the number stands
  // alone.
  SetText(_context.empty() ? NumberFormat::Format(number, "", true) : NumberFormat::Composite(_context, number, true));
}

void UILevelNumberDisplay::VisitFields(engine::FieldVisitor& v) {
  v.Field("_variable", _variable);
  v.Field("_context", _context);
}

ENGINE_REGISTER_TYPE(UILevelNumberDisplay)

ENGINE_REGISTER_TYPE_CHECK(UILevelNumberDisplay, [](UILevelNumberDisplay& d, engine::ContentCheckContext& ctx) {
  if (!d.variable()) ctx.Fault(&d, "_variable is not set: the badge would show no level number");
})
