/*
 * Runs the request chosen by the derived button on the assigned PersonalBests.
 */
#include "game/Scripts/UI/UIPersonalBestsButton.h"

#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "game/Scripts/Gameplay/PersonalBests.h"

namespace ov_thudder::Scripts::UI {

void UIPersonalBestsButton::OnButtonClick() {
  // Calls through the member pointer given to the constructor, so derived buttons need no click
  // handler of their own.
  if (_personalBests) (_personalBests->*_request)();
}

void UIPersonalBestsButton::VisitFields(engine::FieldVisitor& v) { v.Field("_personalBests", _personalBests); }

void UIPersonalBestsButton::Check(UIPersonalBestsButton& button, engine::ContentCheckContext& ctx) {
  if (!button._personalBests) ctx.Fault(&button, "_personalBests is not set: the button does nothing");
}

}  // namespace ov_thudder::Scripts::UI
