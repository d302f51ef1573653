/*
 * Supplies RequestClip as the request the base class runs on a click, and registers the base's
 * check so that a missing _personalBests is reported here too.
 */
#include "game/Scripts/UI/UISaveClipButton.h"

#include "engine/data/ContentChecks.h"
#include "engine/data/TypeRegistry.h"
#include "game/Scripts/Gameplay/PersonalBests.h"

namespace ov_thudder::Scripts::UI {

UISaveClipButton::UISaveClipButton() : UIPersonalBestsButton(&PersonalBests::RequestClip) {}

}  // namespace ov_thudder::Scripts::UI

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::UI::UISaveClipButton)

ENGINE_REGISTER_TYPE_CHECK(ov_thudder::Scripts::UI::UISaveClipButton,
                           ov_thudder::Scripts::UI::UIPersonalBestsButton::Check)
