/*
 * Writes text to the Text on the element's own object.
 */
#include "game/Systems/Core/UIElements/TextElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Orvane::Systems::Core::UIElements {

engine::Text* TextElement::ThisText() {
  if (!_text) _text = GetComponent<engine::Text>();
  return _text.get();
}

void TextElement::SetText(const std::string& text) {
  // With no Text component on the object, the call does nothing.
  if (engine::Text* t = ThisText()) t->setText(text);
}

}  // namespace Orvane::Systems::Core::UIElements
