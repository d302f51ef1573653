/*
 * Flips a boolean setting on a click and mirrors it in a label. The click never writes the label
 * itself: the variable's change notification leads to Show.
 */
#include "game/Scripts/UI/UISettingToggle.h"

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"

namespace ov_thudder::Scripts::UI {

void UISettingToggle::OnEnable() {
  ButtonElement::OnEnable();
  if (_variable) _subscriptions.Add<&UISettingToggle::Show>(_variable->onValueChanged, this);
  // Catches up with changes made while this object was not subscribed.
  Show();
}

void UISettingToggle::OnDisable() {
  _subscriptions.Clear();
  ButtonElement::OnDisable();
}

void UISettingToggle::OnButtonClick() {
  if (!_variable) return;
  // The new value is set before the save is requested, so save handlers read the flipped setting.
  _variable->SetValue(!_variable->Value());
  if (_onSave) _onSave->Invoke();
}

void UISettingToggle::Show() {
  // With no variable assigned the label reads ON.
  if (engine::Text* label = _label.get())
    label->setText(_caption + (_variable && !_variable->Value() ? " OFF" : " ON"));
}

void UISettingToggle::VisitFields(engine::FieldVisitor& v) {
  v.Field("_variable", _variable);
  v.Field("_onSave", _onSave);
  v.Field("_label", _label);
  v.Field("_caption", _caption);
}

}  // namespace ov_thudder::Scripts::UI

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::UI::UISettingToggle)
