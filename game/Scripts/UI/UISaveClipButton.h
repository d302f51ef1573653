#pragma once
#include "game/Systems/Core/UIElements/ButtonElement.h"

class PersonalBests;

namespace ov_thudder::Scripts::UI {

// "Save clip": a click asks `_personalBests` for the flight that ended last as a clip.
class UISaveClipButton : public Orvane::Systems::Core::UIElements::ButtonElement {
 public:
  void VisitFields(engine::FieldVisitor& v) override;
  PersonalBests* _personalBests = nullptr;

 protected:
  void OnButtonClick() override;
};

}  // namespace ov_thudder::Scripts::UI
