#pragma once
#include <cstdint>
#include <string>

#include "Canvas.h"

namespace clips {

enum class Part { Head, Arm, Feet, Torso };

// One hit clip: a stylised body part flies into an obstacle, an impact burst pops, debris
// flies and the part recoils.
struct ClipRecipe {
  std::string file;  // file name under the output directory
  Part part = Part::Head;
  bool mirrored = false;     // the obstacle on the right instead of the left
  float impactTime = 0.25f;  // fraction of the clip at which the part strikes
  Rgb backgroundInner, backgroundOuter, rays;
  uint32_t seed = 1;  // debris scatter
};

// Paints the picture of `recipe` at time `t` (0 to 1 across the clip).
void PaintFrame(Canvas& canvas, const ClipRecipe& recipe, float t);

}  // namespace clips
