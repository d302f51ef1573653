/*
 * Passes a button click on to the assigned UI state, which asks its machine to become current;
 * with no state assigned the click does nothing.
 */
#include "game/Systems/UI/UIStateButton.h"

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/UI/UIState.h"

namespace Orvane::Systems::UI {

void UIStateButton::OnButtonClick() {
  if (_state) _state->Activate();
}

void UIStateButton::VisitFields(engine::FieldVisitor& v) { v.Field("_state", _state); }

}  // namespace Orvane::Systems::UI

ENGINE_REGISTER_TYPE(Orvane::Systems::UI::UIStateButton)
