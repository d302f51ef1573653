/*
 * Passes a button click on to the daily flight's Begin, and has the content check report a button
 * that has no flight assigned.
 */
#include "game/Scripts/UI/UIDailyFlightButton.h"

#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Scripts/Gameplay/DailyFlight.h"

namespace ov_thudder::Scripts::UI {

void UIDailyFlightButton::OnButtonClick() {
  if (_dailyFlight) _dailyFlight->Begin();
}

void UIDailyFlightButton::VisitFields(engine::FieldVisitor& v) { v.Field("_dailyFlight", _dailyFlight); }

}  // namespace ov_thudder::Scripts::UI

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::UI::UIDailyFlightButton)

ENGINE_REGISTER_TYPE_CHECK(ov_thudder::Scripts::UI::UIDailyFlightButton,
                           [](ov_thudder::Scripts::UI::UIDailyFlightButton& b, engine::ContentCheckContext& ctx) {
                             // A click on an unset _dailyFlight is ignored without a log entry, so
                             // this check is what brings the gap to light.
                             if (!b._dailyFlight) ctx.Fault(&b, "_dailyFlight is not set: the button does nothing");
                           })
