#pragma once
#include "game/Systems/Core/UIElements/ButtonElement.h"

class DailyFlight;

namespace ov_thudder::Scripts::UI {

// A click starts today's daily flight (`_dailyFlight`).
class UIDailyFlightButton : public Orvane::Systems::Core::UIElements::ButtonElement {
 public:
  void VisitFields(engine::FieldVisitor& v) override;
  DailyFlight* _dailyFlight = nullptr;

 protected:
  void OnButtonClick() override;
};

}  // namespace ov_thudder::Scripts::UI
