/*
 * Turns a button click into LevelDestroyed_Event on the event bus, which UIHandler answers by
 * showing its upgrades state.
 */
#include "game/Scripts/UI/UIContinueButton.h"

#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"

namespace ov_thudder::Scripts::UI {

void UIContinueButton::OnButtonClick() {
  Orvane::Thudder::Scripts::Events::EventManager::Raise(LevelDestroyed_Event{});
}

}  // namespace ov_thudder::Scripts::UI

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::UI::UIContinueButton)
