#include "game/Systems/UI/VariableDisplays.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/WorldText.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Utility/NumberFormat.h"

using Orvane::Systems::Utility::NumberFormat;

namespace {

// The value on its own, or the context pattern with {0} standing for it.
std::string DisplayText(const std::string& context, double value, bool integral) {
  return context.empty() ? NumberFormat::Format(value, "", integral) : NumberFormat::Composite(context, value, integral);
}

template <class Self, class Variable>
void Listen(Self* self, Variable* variable) {
  if (variable) variable->onValueChanged.template Add<&Self::UpdateText>(self);
}
template <class Self, class Variable>
void Unlisten(Self* self, Variable* variable) {
  if (variable) variable->onValueChanged.template Remove<&Self::UpdateText>(self);
}

}  // namespace

void UIText_FloatVariableDisplay::OnEnable() { Listen(this, _variable); }
void UIText_FloatVariableDisplay::Start() { UpdateText(); }
void UIText_FloatVariableDisplay::OnDisable() { Unlisten(this, _variable); }
void UIText_FloatVariableDisplay::UpdateText() {
  if (_variable) SetText(DisplayText(_context, _variable->Value(), false));
}
void UIText_FloatVariableDisplay::VisitFields(engine::FieldVisitor& v) {
  v.Field("_variable", _variable);
  v.Field("_context", _context);
}

void UIText_IntVariableDisplay::OnEnable() {
  Listen(this, _variable);
  UpdateText();
}
void UIText_IntVariableDisplay::Start() { UpdateText(); }
void UIText_IntVariableDisplay::OnDisable() { Unlisten(this, _variable); }
void UIText_IntVariableDisplay::UpdateText() {
  if (_variable) SetText(DisplayText(_context, _variable->Value(), true));
}
void UIText_IntVariableDisplay::VisitFields(engine::FieldVisitor& v) {
  v.Field("_variable", _variable);
  v.Field("_context", _context);
}

engine::WorldText* Text_FloatVariableDisplay::ThisText() {
  if (!_text) _text = GetComponent<engine::WorldText>();
  return _text.get();
}
void Text_FloatVariableDisplay::OnEnable() { Listen(this, _variable); }
void Text_FloatVariableDisplay::OnDisable() { Unlisten(this, _variable); }
void Text_FloatVariableDisplay::UpdateText() {
  if (_variable && ThisText()) ThisText()->setText(DisplayText(_context, _variable->Value(), false));
}
void Text_FloatVariableDisplay::VisitFields(engine::FieldVisitor& v) {
  v.Field("_variable", _variable);
  v.Field("_context", _context);
}

void FloatVariableText::Awake() {
  _text = GetComponent<engine::Text>();
  OnValueChanged();
}
void FloatVariableText::OnEnable() {
  if (_variable) _variable->onValueChanged.Add<&FloatVariableText::OnValueChanged>(this);
}
void FloatVariableText::OnDisable() {
  if (_variable) _variable->onValueChanged.Remove<&FloatVariableText::OnValueChanged>(this);
}
void FloatVariableText::OnValueChanged() {
  if (!_variable || !_text) return;
  // Truncated toward zero: 2.9 shows as 2, -2.9 as -2.
  double whole = std::trunc(static_cast<double>(_variable->Value()));
  _text->setText(_prefix + NumberFormat::Format(whole, "", true) + _sufix);
}
void FloatVariableText::VisitFields(engine::FieldVisitor& v) {
  v.Field("_variable", _variable);
  v.Field("_prefix", _prefix);
  v.Field("_sufix", _sufix);
}

void IntVariableText::Awake() {
  _text = GetComponent<engine::Text>();
  OnValueChanged();
}
void IntVariableText::OnEnable() {
  if (_variable) _variable->onValueChanged.Add<&IntVariableText::OnValueChanged>(this);
}
void IntVariableText::OnDisable() {
  if (_variable) _variable->onValueChanged.Remove<&IntVariableText::OnValueChanged>(this);
}
void IntVariableText::OnValueChanged() {
  if (_variable && _text) _text->setText(_prefix + std::to_string(_variable->Value()) + _sufix);
}
void IntVariableText::VisitFields(engine::FieldVisitor& v) {
  v.Field("_variable", _variable);
  v.Field("_prefix", _prefix);
  v.Field("_sufix", _sufix);
}

void FloatVariableSlider::Awake() {
  _slider = GetComponent<engine::Slider>();
  OnValueChanged();
}
void FloatVariableSlider::OnEnable() {
  if (_variable) _variable->onValueChanged.Add<&FloatVariableSlider::OnValueChanged>(this);
}
void FloatVariableSlider::OnDisable() {
  if (_variable) _variable->onValueChanged.Remove<&FloatVariableSlider::OnValueChanged>(this);
}
void FloatVariableSlider::OnValueChanged() {
  if (!_variable || !_slider) return;
  _tween.Kill();
  _tween = engine::UiTweens::Value(_slider.get(), _variable->Value(), 0.5f).SetLink(gameObject());
}
void FloatVariableSlider::VisitFields(engine::FieldVisitor& v) { v.Field("_variable", _variable); }

ENGINE_REGISTER_TYPE(UIText_FloatVariableDisplay)
ENGINE_REGISTER_TYPE(UIText_IntVariableDisplay)
ENGINE_REGISTER_TYPE(Text_FloatVariableDisplay)
ENGINE_REGISTER_TYPE(FloatVariableText)
ENGINE_REGISTER_TYPE(IntVariableText)
ENGINE_REGISTER_TYPE(FloatVariableSlider)
