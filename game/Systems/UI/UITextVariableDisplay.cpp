/*
 * Turns a numeric variable into the text of the float and integer displays, widening the value to
 * double and leaving the pattern to VariableDisplayText. The template bodies live here, so a
 * further variable type needs its own explicit instantiation below.
 */
#include "game/Systems/UI/UITextVariableDisplay.h"

#include <type_traits>

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/UI/UIText_FloatVariableDisplay.h"
#include "game/Systems/UI/UIText_IntVariableDisplay.h"
#include "game/Systems/UI/VariableDisplayText.h"

using Orvane::Systems::Core::ReactiveVariables::FloatVariable;
using Orvane::Systems::Core::ReactiveVariables::IntVariable;

template <class Variable, bool RefreshOnEnable>
std::string UITextVariableDisplay<Variable, RefreshOnEnable>::TextOf(const Variable& variable) const {
  // Decided by the variable's type, not by its current number.
  constexpr bool integral = std::is_integral_v<typename Variable::ValueType>;
  return Orvane::Systems::UI::VariableDisplayText(_context, static_cast<double>(variable.Value()), integral);
}
template <class Variable, bool RefreshOnEnable>
void UITextVariableDisplay<Variable, RefreshOnEnable>::VisitFields(engine::FieldVisitor& v) {
  // `this->` is needed because _variable comes from a base that depends on the template
  // parameters.
  v.Field("_variable", this->_variable);
  v.Field("_context", _context);
}
template class UITextVariableDisplay<FloatVariable, false>;
template class UITextVariableDisplay<IntVariable, true>;

ENGINE_REGISTER_TYPE(UIText_FloatVariableDisplay)
ENGINE_REGISTER_TYPE(UIText_IntVariableDisplay)
