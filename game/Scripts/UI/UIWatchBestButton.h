#pragma once
#include "game/Systems/Core/UIElements/ButtonElement.h"

class PersonalBests;

namespace ov_thudder::Scripts::UI {

// "Watch best": a click asks `_personalBests` to play the current level's best flight again.
class UIWatchBestButton : public Orvane::Systems::Core::UIElements::ButtonElement {
 public:
  void VisitFields(engine::FieldVisitor& v) override;
  PersonalBests* _personalBests = nullptr;

 protected:
  void OnButtonClick() override;
};

}  // namespace ov_thudder::Scripts::UI
