/*
 * Passes PersonalBests::RequestWatch to the button base as the request to make, and registers the
 * type with the base's own Check, so that choice is all this class adds.
 */
#include "game/Scripts/UI/UIWatchBestButton.h"

#include "engine/data/ContentChecks.h"
#include "engine/data/TypeRegistry.h"
#include "game/Scripts/Gameplay/PersonalBests.h"

namespace ov_thudder::Scripts::UI {

UIWatchBestButton::UIWatchBestButton() : UIPersonalBestsButton(&PersonalBests::RequestWatch) {}

}  // namespace ov_thudder::Scripts::UI

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::UI::UIWatchBestButton)

ENGINE_REGISTER_TYPE_CHECK(ov_thudder::Scripts::UI::UIWatchBestButton,
                           ov_thudder::Scripts::UI::UIPersonalBestsButton::Check)
