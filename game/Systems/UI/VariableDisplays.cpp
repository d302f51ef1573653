/*
 * Shows reactive variables on canvas texts, world texts and sliders. Each component adds its
 * update method to the variable's change callback in OnEnable and removes it in OnDisable, so
 * changes reach it only in between. The update methods read the variable afresh rather than
 * receive a value, which lets Start, Awake and OnEnable call them directly. A missing variable
 * makes subscribing and updating do nothing, and what is on screen stays as it was.
 */
#include "game/Systems/UI/VariableDisplays.h"

#include <cmath>
#include <type_traits>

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

using Orvane::Systems::Core::ReactiveVariables::FloatVariable;
using Orvane::Systems::Core::ReactiveVariables::IntVariable;
using Orvane::Systems::Utility::NumberFormat;

namespace {

// The value on its own, or the context pattern with {0} standing for it.
std::string DisplayText(const std::string& context, double value, bool integral) {
  return context.empty() ? NumberFormat::Format(value, "", integral) : NumberFormat::Composite(context, value, integral);
}

// Works for any component with an UpdateText that is accessible from outside the class, since this
// helper is no member. Unlisten must get the same component and variable, or the subscription
// stays behind.
template <class Self, class Variable>
void Listen(Self* self, Variable* variable) {
  if (variable) variable->onValueChanged.template Add<&Self::UpdateText>(self);
}
template <class Self, class Variable>
void Unlisten(Self* self, Variable* variable) {
  if (variable) variable->onValueChanged.template Remove<&Self::UpdateText>(self);
}

}  // namespace

template <class Variable, bool RefreshOnEnable>
void UITextVariableDisplay<Variable, RefreshOnEnable>::OnEnable() {
  Listen(this, _variable);
  if constexpr (RefreshOnEnable) UpdateText();
}
template <class Variable, bool RefreshOnEnable>
void UITextVariableDisplay<Variable, RefreshOnEnable>::OnDisable() {
  Unlisten(this, _variable);
}
template <class Variable, bool RefreshOnEnable>
void UITextVariableDisplay<Variable, RefreshOnEnable>::UpdateText() {
  // Decided at compile time from the variable's value type, because the cast to double below loses
  // whether the number was an integer.
  constexpr bool integral = std::is_integral_v<typename Variable::ValueType>;
  if (_variable) SetText(DisplayText(_context, static_cast<double>(_variable->Value()), integral));
}
template <class Variable, bool RefreshOnEnable>
void UITextVariableDisplay<Variable, RefreshOnEnable>::VisitFields(engine::FieldVisitor& v) {
  v.Field("_variable", _variable);
  v.Field("_context", _context);
}
template class UITextVariableDisplay<FloatVariable, false>;
template class UITextVariableDisplay<IntVariable, true>;

// Looks the component up on first use and keeps the handle. While the handle is empty every call
// searches again, so a world text added later is still found.
engine::WorldText* Text_FloatVariableDisplay::ThisText() {
  if (!_text) _text = GetComponent<engine::WorldText>();
  return _text.get();
}
void Text_FloatVariableDisplay::OnEnable() { Listen(this, _variable); }
void Text_FloatVariableDisplay::OnDisable() { Unlisten(this, _variable); }
// Runs only from the change callback, so the world text keeps its own wording until the variable
// first changes.
void Text_FloatVariableDisplay::UpdateText() {
  if (_variable && ThisText()) ThisText()->setText(DisplayText(_context, _variable->Value(), false));
}
void Text_FloatVariableDisplay::VisitFields(engine::FieldVisitor& v) {
  v.Field("_variable", _variable);
  v.Field("_context", _context);
}

template <class Variable>
void VariableText<Variable>::Awake() {
  // The text must be taken first: OnValueChanged returns at once without it, and the initial value
  // would not be drawn.
  _text = GetComponent<engine::Text>();
  OnValueChanged();
}
template <class Variable>
void VariableText<Variable>::OnEnable() {
  if (_variable) _variable->onValueChanged.template Add<&VariableText::OnValueChanged>(this);
}
template <class Variable>
void VariableText<Variable>::OnDisable() {
  if (_variable) _variable->onValueChanged.template Remove<&VariableText::OnValueChanged>(this);
}
template <class Variable>
void VariableText<Variable>::OnValueChanged() {
  if (!_variable || !_text) return;
  // Floats are truncated toward zero: 2.9 shows as 2, -2.9 as -2.
  double whole = std::trunc(static_cast<double>(_variable->Value()));
  // The value is already whole here, so the integral style fits float variables too: prefix "x",
  // value 7.8 and suffix "!" give "x7!".
  _text->setText(_prefix + NumberFormat::Format(whole, "", true) + _sufix);
}
template <class Variable>
void VariableText<Variable>::VisitFields(engine::FieldVisitor& v) {
  v.Field("_variable", _variable);
  v.Field("_prefix", _prefix);
  v.Field("_sufix", _sufix);
}
template class VariableText<FloatVariable>;
template class VariableText<IntVariable>;

void FloatVariableSlider::Awake() {
  // Taken before the first update, which needs the slider to start its glide.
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
  // Ends the earlier glide first, otherwise two tweens would drive the same slider toward
  // different values.
  _tween.Kill();
  // Each change gets a full 0.5 s: one arriving 0.2 s into a glide finishes 0.7 s after that glide
  // began.
  _tween = engine::UiTweens::Value(_slider.get(), _variable->Value(), 0.5f).SetLink(gameObject());
}
// Only the variable is visited; the slider is looked up in Awake and the tween exists just while
// running.
void FloatVariableSlider::VisitFields(engine::FieldVisitor& v) { v.Field("_variable", _variable); }

ENGINE_REGISTER_TYPE(UIText_FloatVariableDisplay)
ENGINE_REGISTER_TYPE(UIText_IntVariableDisplay)
ENGINE_REGISTER_TYPE(Text_FloatVariableDisplay)
ENGINE_REGISTER_TYPE(FloatVariableText)
ENGINE_REGISTER_TYPE(IntVariableText)
ENGINE_REGISTER_TYPE(FloatVariableSlider)
