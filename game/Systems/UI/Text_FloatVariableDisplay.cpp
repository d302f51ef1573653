/*
 * Writes a variable's value into a text when a change notice calls UpdateText, which needs both
 * the variable and the text component. Until the first change the text keeps what it had.
 */
#include "game/Systems/UI/Text_FloatVariableDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/WorldText.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/UI/VariableDisplayText.h"

engine::WorldText* Text_FloatVariableDisplay::ThisText() {
  // Looked up on first use and kept; if the text is destroyed the handle reads empty and the
  // search runs again.
  if (!_text) _text = GetComponent<engine::WorldText>();
  return _text.get();
}
void Text_FloatVariableDisplay::OnEnable() {
  if (_variable) _subscriptions.Add<&Text_FloatVariableDisplay::UpdateText>(_variable->onValueChanged, this);
}
void Text_FloatVariableDisplay::OnDisable() { _subscriptions.Clear(); }
void Text_FloatVariableDisplay::UpdateText() {
  if (_variable && ThisText())
    ThisText()->setText(Orvane::Systems::UI::VariableDisplayText(_context, _variable->Value(), false));
}
void Text_FloatVariableDisplay::VisitFields(engine::FieldVisitor& v) {
  v.Field("_variable", _variable);
  v.Field("_context", _context);
}

ENGINE_REGISTER_TYPE(Text_FloatVariableDisplay)
