/*
 * Fades a child image to half opacity on opening and back to zero on closing, each in 0.33
 * seconds. Press catching switches as the fade starts, so a closing backdrop no longer blocks
 * presses while still visible.
 */
#include "game/Systems/UI/UIBehaviour_Fader.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace Orvane::Systems::UI {

engine::Image* UIBehaviour_Fader::Img() {
  if (!_img) _img = GetComponentInChildren<engine::Image>(true);
  return _img.get();
}

void UIBehaviour_Fader::Activated() {
  if (engine::Image* img = Img()) {
    engine::UiTweens::Fade(img, 0.5f, 0.33f);
    img->setRaycastTarget(true);
  }
}

void UIBehaviour_Fader::Deactivated() {
  if (engine::Image* img = Img()) {
    engine::UiTweens::Fade(img, 0.0f, 0.33f);
    img->setRaycastTarget(false);
  }
}

}  // namespace Orvane::Systems::UI

ENGINE_REGISTER_TYPE(Orvane::Systems::UI::UIBehaviour_Fader)
