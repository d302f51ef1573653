#include "game/Systems/UI/UIText_StringVariableDisplay.h"

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/ReactiveVariables/StringVariable.h"

void UIText_StringVariableDisplay::OnEnable() {
  if (!_variable) return;
  _variable->onValueChanged.Add<&UIText_StringVariableDisplay::UpdateText>(this);
  UpdateText();
}

void UIText_StringVariableDisplay::OnDisable() {
  if (_variable) _variable->onValueChanged.Remove<&UIText_StringVariableDisplay::UpdateText>(this);
}

void UIText_StringVariableDisplay::UpdateText() {
  if (_variable) SetText(_variable->Value());
}

void UIText_StringVariableDisplay::VisitFields(engine::FieldVisitor& v) { v.Field("_variable", _variable); }

ENGINE_REGISTER_TYPE(UIText_StringVariableDisplay)
