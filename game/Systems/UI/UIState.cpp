/*
 * Passes a state's activation on to its system, which may settle on another state, and exposes the
 * state's fields to visitors. A state without a system logs an error and changes nothing.
 */
#include "game/Systems/UI/UIState.h"

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/Log.h"
#include "game/Systems/UI/UISubState.h"
#include "game/Systems/UI/UISystem.h"

namespace Orvane::Systems::UI {

using Utility::Log;

void UIState::Activate() {
  if (!_system) {
    Log::Error("UI state '" + name() + "' has no _system; it cannot be activated");
    return;
  }
  _system->ChangeState(this);
}

void UIState::VisitFields(engine::FieldVisitor& v) {
  v.Field("_system", _system);
  v.Field("isPopUp", isPopUp);
  v.Field("subStates", subStates);
}

}  // namespace Orvane::Systems::UI

ENGINE_REGISTER_TYPE(Orvane::Systems::UI::UIState)
