#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}  // namespace engine

namespace Orvane::Systems::Core::UIElements {

// Base of components that react to the button on their object (or below it): while active,
// clicks reach OnButtonClick.
class ButtonElement : public engine::Behaviour {
 public:
  // The first button on this object or its descendants, inactive ones included; looked up
  // once, and again when the kept one was destroyed.
  engine::Button* ThisButton();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual void OnButtonClick() {}

 private:
  void SubscribeToClick();
  void UnsubscribeToClick();
  void Clicked() { OnButtonClick(); }
  engine::Handle<engine::Button> _button;
};

}  // namespace Orvane::Systems::Core::UIElements
