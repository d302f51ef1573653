/*
 * Turns a click into LevelBegin_Event, to which UIHandler responds with the gameplay state and
 * UITapToKick by showing its prompt.
 */
#include "game/Scripts/UI/UIStartButton.h"

#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"

namespace ov_thudder::Scripts::UI {

void UIStartButton::OnButtonClick() { Orvane::Thudder::Scripts::Events::EventManager::Raise(LevelBegin_Event{}); }

}  // namespace ov_thudder::Scripts::UI

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::UI::UIStartButton)
