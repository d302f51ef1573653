#pragma once
#include <string>

#include "engine/core/Subscriptions.h"
#include "game/Systems/Core/UIElements/TextElement.h"

namespace Orvane::Systems::Core::UIElements {

// The part the canvas texts showing a variable share: while enabled they listen to
// `_variable` and rewrite the text on each change of its value; `RefreshOnEnable` also
// rewrites it at every activation. TextOf is what the text says for the value. Without a
// variable the text is left as it is. Defined for the variable types of its users only.
template <class Variable, bool RefreshOnEnable>
class VariableTextElement : public TextElement {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void UpdateText();

  Variable* _variable = nullptr;

 protected:
  virtual std::string TextOf(const Variable& variable) const = 0;

 private:
  engine::Subscriptions<1> _subscriptions;
};

}  // namespace Orvane::Systems::Core::UIElements
