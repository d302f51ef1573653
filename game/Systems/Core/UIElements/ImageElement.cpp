/*
 * Shows a sprite through the Image on the element's own object.
 */
#include "game/Systems/Core/UIElements/ImageElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace Orvane::Systems::Core::UIElements {

engine::Image* ImageElement::ThisImage() {
  // Searched again while none is found or once the kept one is destroyed.
  if (!_image) _image = GetComponent<engine::Image>();
  return _image.get();
}

void ImageElement::SetImage(const std::string& sprite) {
  if (engine::Image* i = ThisImage()) i->setSprite(sprite);
}

}  // namespace Orvane::Systems::Core::UIElements
