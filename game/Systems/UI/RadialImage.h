#pragma once
#include "engine/ui/Image.h"

// An image that hands its rectangle's size to its shader ("_Width", "_Height") when it is
// activated; later size changes reach the shader at the next activation.
class RadialImage : public engine::Image {
 public:
  // Shader property ids of "_Width" and "_Height", looked up once.
  static const int Width;
  static const int Height;
  void OnEnable() override;
};
