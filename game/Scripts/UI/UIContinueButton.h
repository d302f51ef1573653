#pragma once
#include "game/Systems/Core/UIElements/ButtonElement.h"

namespace ov_thudder::Scripts::UI {

// A click raises LevelDestroyed_Event, and nothing else: it does not check that the level
// has ended.
class UIContinueButton : public Orvane::Systems::Core::UIElements::ButtonElement {
 protected:
  void OnButtonClick() override;
};

}  // namespace ov_thudder::Scripts::UI
