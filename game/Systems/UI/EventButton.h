#pragma once
#include "game/Systems/Core/UIElements/ButtonElement.h"

namespace Orvane::Systems::Core::Events {
class SimpleEvent;
}

// A button that raises its event on each click while the component is active.
class EventButton : public Orvane::Systems::Core::UIElements::ButtonElement {
 public:
  void VisitFields(engine::FieldVisitor& v) override;
  Orvane::Systems::Core::Events::SimpleEvent* _event = nullptr;

 protected:
  void OnButtonClick() override;
};

// A button that raises its event on every click from its creation on, whether the component
// is active or not (the listener is never removed).
class UIEventButton : public engine::Behaviour {
 public:
  void Awake() override;
  void VisitFields(engine::FieldVisitor& v) override;
  Orvane::Systems::Core::Events::SimpleEvent* _event = nullptr;

 private:
  engine::Handle<engine::Button> _button;
};
