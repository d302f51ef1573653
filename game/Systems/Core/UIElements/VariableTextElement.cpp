/*
 * Keeps a canvas text in step with a variable: OnEnable subscribes UpdateText to the variable's
 * change list, OnDisable drops the subscription, and UpdateText passes the result of TextOf to
 * SetText.
 */
#include "game/Systems/Core/UIElements/VariableTextElement.h"

#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Core/ReactiveVariables/StringVariable.h"

namespace Orvane::Systems::Core::UIElements {

template <class Variable, bool RefreshOnEnable>
void VariableTextElement<Variable, RefreshOnEnable>::OnEnable() {
  if (_variable) _subscriptions.Add<&VariableTextElement::UpdateText>(_variable->onValueChanged, this);
  if constexpr (RefreshOnEnable) UpdateText();
}

template <class Variable, bool RefreshOnEnable>
void VariableTextElement<Variable, RefreshOnEnable>::OnDisable() {
  _subscriptions.Clear();
}

template <class Variable, bool RefreshOnEnable>
void VariableTextElement<Variable, RefreshOnEnable>::UpdateText() {
  if (_variable) SetText(TextOf(*_variable));
}

// The bodies above are visible only here, so another variable type needs its own line. Float texts
// wait for a change before being written.
template class VariableTextElement<ReactiveVariables::FloatVariable, false>;
template class VariableTextElement<ReactiveVariables::IntVariable, true>;
template class VariableTextElement<ReactiveVariables::StringVariable, true>;

}  // namespace Orvane::Systems::Core::UIElements
