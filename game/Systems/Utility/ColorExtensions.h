#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace Orvane::Systems::Utility {

// Colour helpers and the rich-text colour tag.
struct ColorExtensions {
  static engine::Color WithAlpha(engine::Color c, float a) { return {c.r, c.g, c.b, a}; }
  static engine::Color IncreaseAlpha(engine::Color c, float d) { return {c.r, c.g, c.b, c.a + d}; }
  static engine::Color DecreaseAlpha(engine::Color c, float d) { return {c.r, c.g, c.b, c.a - d}; }
  // "#RRGGBB" or "RRGGBBAA" (every '#' removed); throws std::invalid_argument on bad text.
  static engine::Color HexStringToColor(std::string_view hex);
  // "#RRGGBB" in upper case; alpha is ignored.
  static std::string ToRGBHex(engine::Color c);
  // Clamped to [0, 1], times 255, truncated.
  static uint8_t AsByte(float f);
  static std::string AsHexColoredText(std::string_view text, std::string_view hex);
};

struct CustomExtensions {
  static std::string AsHexColoredText(std::string_view text, std::string_view hex) {
    return ColorExtensions::AsHexColoredText(text, hex);
  }
};

}  // namespace Orvane::Systems::Utility
