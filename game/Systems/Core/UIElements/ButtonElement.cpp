/*
 * Ties the click subscription to the enabled state, so a disabled element gets no clicks.
 */
#include "game/Systems/Core/UIElements/ButtonElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace Orvane::Systems::Core::UIElements {

engine::Button* ButtonElement::ThisButton() {
  if (!_button) _button = GetComponentInChildren<engine::Button>(true);
  return _button.get();
}

void ButtonElement::OnEnable() { SubscribeToClick(); }
void ButtonElement::OnDisable() { UnsubscribeToClick(); }

void ButtonElement::SubscribeToClick() {
  if (engine::Button* b = ThisButton()) b->onClick.Add<&ButtonElement::Clicked>(this);
}

void ButtonElement::UnsubscribeToClick() {
  // ThisButton returns the kept handle, so this addresses the button that Add used unless it was
  // destroyed in between.
  if (engine::Button* b = ThisButton()) b->onClick.Remove<&ButtonElement::Clicked>(this);
}

}  // namespace Orvane::Systems::Core::UIElements
