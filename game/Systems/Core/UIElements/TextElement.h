#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}  // namespace engine

namespace Orvane::Systems::Core::UIElements {

// Base of components that write the canvas text on their object.
class TextElement : public engine::Behaviour {
 protected:
  engine::Text* ThisText();
  virtual void SetText(const std::string& text);

 private:
  engine::Handle<engine::Text> _text;
};

}  // namespace Orvane::Systems::Core::UIElements
