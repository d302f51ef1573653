#pragma once
#include <string>

#include "engine/ui/Image.h"

// An image that hands its rectangle's size to its shader ("_Width", "_Height") when it is
// activated; later size changes reach the shader at the next activation.
class RadialImage : public engine::Image {
 public:
  static const std::string Width;
  static const std::string Height;
  void OnEnable() override;
};
