#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}  // namespace engine

namespace Orvane::Systems::Core::UIElements {

// Base of components that show a picture through the image on their object.
class ImageElement : public engine::Behaviour {
 public:
  engine::Image* ThisImage();
  virtual void SetImage(const std::string& sprite);

 private:
  engine::Handle<engine::Image> _image;
};

}  // namespace Orvane::Systems::Core::UIElements
