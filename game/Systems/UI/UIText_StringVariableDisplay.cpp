/*
 * Supplies the variable's own string as the display text, with no pattern or number formatting,
 * and exposes just the variable reference as a field.
 */
#include "game/Systems/UI/UIText_StringVariableDisplay.h"

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/ReactiveVariables/StringVariable.h"

std::string UIText_StringVariableDisplay::TextOf(
    const Orvane::Systems::Core::ReactiveVariables::StringVariable& variable) const {
  return variable.Value();
}

void UIText_StringVariableDisplay::VisitFields(engine::FieldVisitor& v) { v.Field("_variable", _variable); }

ENGINE_REGISTER_TYPE(UIText_StringVariableDisplay)
