#pragma once
#include "game/Systems/Core/UIElements/ButtonElement.h"

namespace Orvane::Systems::UI {

class UIState;

// A button that activates its state on each click while active.
class UIStateButton : public Core::UIElements::ButtonElement {
 public:
  void VisitFields(engine::FieldVisitor& v) override;
  UIState* _state = nullptr;

 protected:
  void OnButtonClick() override;
};

}  // namespace Orvane::Systems::UI
