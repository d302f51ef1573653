#pragma once
#include "game/Scripts/UI/UIPersonalBestsButton.h"

namespace ov_thudder::Scripts::UI {

// "Watch best": a click asks `_personalBests` to play the current level's best flight again.
class UIWatchBestButton : public UIPersonalBestsButton {
 public:
  UIWatchBestButton();
};

}  // namespace ov_thudder::Scripts::UI
