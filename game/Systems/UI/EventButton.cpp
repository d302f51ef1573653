/*
 * Leads a button click to a SimpleEvent in two ways: through the click hook of the base class, or
 * through a listener added to the engine button on the same object.
 */
#include "game/Systems/UI/EventButton.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/Systems/Core/Events/SimpleEvent.h"

void EventButton::OnButtonClick() {
  ButtonElement::OnButtonClick();
  if (_event) _event->Invoke();
}

void EventButton::VisitFields(engine::FieldVisitor& v) { v.Field("_event", _event); }

void UIEventButton::Awake() {
  _button = GetComponent<engine::Button>();
  if (engine::Button* b = _button.get())
    b->onClick.Add(engine::Delegate<>::Function(
        [this] {
          // Read at click time, so an event assigned after Awake is raised too.
          if (_event) _event->Invoke();
        },
        this));
}

void UIEventButton::VisitFields(engine::FieldVisitor& v) { v.Field("_event", _event); }

ENGINE_REGISTER_TYPE(EventButton)
ENGINE_REGISTER_TYPE(UIEventButton)
