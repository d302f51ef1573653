#pragma once
#include "engine/core/Object.h"
#include "game/Systems/UI/UIBehaviour_Component.h"

namespace engine {
class Image;
}

namespace Orvane::Systems::UI {

// A backdrop image darkened while its panel is open; it catches presses only then.
class UIBehaviour_Fader : public UIBehaviour_Component {
 public:
  engine::Image* Img();
  void Activated() override;
  void Deactivated() override;

 private:
  engine::Handle<engine::Image> _img;
};

}  // namespace Orvane::Systems::UI
