#pragma once
#include "game/Scripts/UI/UIPersonalBestsButton.h"

namespace ov_thudder::Scripts::UI {

// "Save clip": a click asks `_personalBests` for the flight that ended last as a clip.
class UISaveClipButton : public UIPersonalBestsButton {
 public:
  UISaveClipButton();
};

}  // namespace ov_thudder::Scripts::UI
