#include "game/Scripts/UI/UISaveClipButton.h"

#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Scripts/Gameplay/PersonalBests.h"

namespace ov_thudder::Scripts::UI {

void UISaveClipButton::OnButtonClick() {
  if (_personalBests) _personalBests->RequestClip();
}

void UISaveClipButton::VisitFields(engine::FieldVisitor& v) { v.Field("_personalBests", _personalBests); }

}  // namespace ov_thudder::Scripts::UI

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::UI::UISaveClipButton)

ENGINE_REGISTER_TYPE_CHECK(ov_thudder::Scripts::UI::UISaveClipButton,
                           [](ov_thudder::Scripts::UI::UISaveClipButton& b, engine::ContentCheckContext& ctx) {
                             if (!b._personalBests) ctx.Fault(&b, "_personalBests is not set: the button does nothing");
                           })
