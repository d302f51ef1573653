/*
 * Converts hue, saturation and value to RGB by cutting the colour wheel into six sectors and
 * blending the channels within one of them.
 */
#include "engine/math/Color.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Color Color::HSVToRGB(float h, float s, float v, float alpha) {
  s = Mathf::Clamp01(s);
  v = Mathf::Clamp01(v);
  float hue = h - std::floor(h);  // 1 wraps to 0: both are red
  if (!std::isfinite(hue)) hue = 0;
  float sector = hue * 6.0f;
  int i = static_cast<int>(sector) % 6;
  // The position inside the sector: h = 0.25 gives sector 1.5, so i = 1 and f = 0.5, and full s
  // and v yield (0.5, 1, 0).
  float f = sector - static_cast<float>(static_cast<int>(sector));
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, alpha};
    case 1:
      return {q, v, p, alpha};
    case 2:
      return {p, v, t, alpha};
    case 3:
      return {p, q, v, alpha};
    case 4:
      return {t, p, v, alpha};
    default:
      return {v, p, q, alpha};
  }
}

}  // namespace engine
