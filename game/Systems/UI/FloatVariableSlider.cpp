/*
 * Glides a slider to a variable's value: Awake finds the slider and starts the first glide, and
 * between OnEnable and OnDisable change notices start the later ones.
 */
#include "game/Systems/UI/FloatVariableSlider.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTweens.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"

void FloatVariableSlider::Awake() {
  _slider = GetComponent<engine::Slider>();
  OnValueChanged();
}
void FloatVariableSlider::OnEnable() {
  if (_variable) _subscriptions.Add<&FloatVariableSlider::OnValueChanged>(_variable->onValueChanged, this);
}
void FloatVariableSlider::OnDisable() { _subscriptions.Clear(); }
void FloatVariableSlider::OnValueChanged() {
  if (!_variable || !_slider) return;
  // Without this, two tweens would write the slider at once, each pulling towards its own target.
  _tween.Kill();
  _tween = engine::UiTweens::Value(_slider.get(), _variable->Value(), 0.5f).SetLink(gameObject());
}
void FloatVariableSlider::VisitFields(engine::FieldVisitor& v) { v.Field("_variable", _variable); }

ENGINE_REGISTER_TYPE(FloatVariableSlider)
