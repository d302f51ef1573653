#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"
#include "game/Systems/Core/UIElements/ButtonElement.h"

namespace engine {
class Text;
}
namespace Orvane::Systems::Core::Events {
class SimpleEvent;
}
namespace Orvane::Systems::Core::ReactiveVariables {
class BoolVariable;
}

namespace ov_thudder::Scripts::UI {

// A switch of the player's settings: a click flips `_variable` and asks for the save
// (`_onSave`), so the setting holds at once and across runs. `_label` shows `_caption`
// followed by " ON" or " OFF", kept in step with the variable whoever writes it.
class UISettingToggle : public Orvane::Systems::Core::UIElements::ButtonElement {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void OnButtonClick() override;

 private:
  void Show();

  Orvane::Systems::Core::ReactiveVariables::BoolVariable* _variable = nullptr;
  Orvane::Systems::Core::Events::SimpleEvent* _onSave = nullptr;
  engine::Handle<engine::Text> _label;
  std::string _caption;
  engine::Subscriptions<1> _subscriptions;
};

}  // namespace ov_thudder::Scripts::UI
