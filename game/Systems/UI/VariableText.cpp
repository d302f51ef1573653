/*
 * Writes a variable's value into a text component as prefix, whole number and suffix. Awake finds
 * the component and does the first write; OnEnable then subscribes the same writing method to the
 * variable, and OnDisable ends that.
 */
#include "game/Systems/UI/VariableText.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/UI/FloatVariableText.h"
#include "game/Systems/UI/IntVariableText.h"
#include "game/Systems/Utility/NumberFormat.h"

using Orvane::Systems::Core::ReactiveVariables::FloatVariable;
using Orvane::Systems::Core::ReactiveVariables::IntVariable;
using Orvane::Systems::Utility::NumberFormat;

template <class Variable>
void VariableText<Variable>::Awake() {
  _text = GetComponent<engine::Text>();
  // Must come after the lookup, since OnValueChanged returns without writing while _text is empty.
  OnValueChanged();
}
template <class Variable>
void VariableText<Variable>::OnEnable() {
  // Enabling subscribes without rewriting, so a value changed while disabled appears with the next
  // notification.
  if (_variable) _subscriptions.Add<&VariableText::OnValueChanged>(_variable->onValueChanged, this);
}
template <class Variable>
void VariableText<Variable>::OnDisable() {
  _subscriptions.Clear();
}
template <class Variable>
void VariableText<Variable>::OnValueChanged() {
  if (!_variable || !_text) return;
  // Floats are truncated toward zero: 2.9 shows as 2, -2.9 as -2.
  double whole = std::trunc(static_cast<double>(_variable->Value()));
  _text->setText(_prefix + NumberFormat::Format(whole, "", true) + _sufix);
}
template <class Variable>
void VariableText<Variable>::VisitFields(engine::FieldVisitor& v) {
  v.Field("_variable", _variable);
  v.Field("_prefix", _prefix);
  v.Field("_sufix", _sufix);
}
// The member bodies are visible only here, so each variable type used needs an instantiation.
template class VariableText<FloatVariable>;
template class VariableText<IntVariable>;

ENGINE_REGISTER_TYPE(FloatVariableText)
ENGINE_REGISTER_TYPE(IntVariableText)
