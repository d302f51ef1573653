#pragma once
#include "game/Systems/Core/UIElements/ButtonElement.h"

namespace ov_thudder::Scripts::UI {

// A click raises LevelBegin_Event, and nothing else.
class UIStartButton : public Orvane::Systems::Core::UIElements::ButtonElement {
 protected:
  void OnButtonClick() override;
};

}  // namespace ov_thudder::Scripts::UI
