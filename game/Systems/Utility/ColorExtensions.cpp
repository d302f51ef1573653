/*
 * Turns hexadecimal text into engine colours and back, and wraps text in a colour tag. Parsing
 * drops every '#', cuts the rest into pairs and has HexByte check each pair before it is divided
 * by 255. Writing goes through AsByte, which bounds each channel, so two digits per channel are
 * enough.
 */
#include "game/Systems/Utility/ColorExtensions.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include <fmt/format.h>

namespace Orvane::Systems::Utility {

// A hexadecimal byte; blanks around the digits are allowed.
static uint8_t HexByte(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  unsigned v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  // The end check refuses partly valid pairs: "1G" would otherwise read as 1.
  if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v > 255)
    throw std::invalid_argument("HexStringToColor: '" + std::string(s) + "' is not a hexadecimal byte");
  return static_cast<uint8_t>(v);
}

engine::Color ColorExtensions::HexStringToColor(std::string_view hex) {
  std::string digits;
  for (char ch : hex)
    if (ch != '#') digits += ch;
  if (digits.size() < 6)
    throw std::invalid_argument("HexStringToColor: '" + std::string(hex) + "' has fewer than 6 digits");
  std::string_view d = digits;
  float r = HexByte(d.substr(0, 2)) / 255.0f, g = HexByte(d.substr(2, 2)) / 255.0f,
        b = HexByte(d.substr(4, 2)) / 255.0f;
  float a = 1.0f;
  // Alpha needs both of its digits, so seven digits are an error; digits after the eighth are
  // ignored.
  if (d.size() > 6) {
    if (d.size() < 8)
      throw std::invalid_argument("HexStringToColor: '" + std::string(hex) + "' has an incomplete alpha");
    a = HexByte(d.substr(6, 2)) / 255.0f;
  }
  return {r, g, b, a};
}

uint8_t ColorExtensions::AsByte(float f) {
  f = !(f > 0) ? 0 : (f > 1 ? 1 : f);  // NaN reads as 0
  // The cast drops the fraction: 0.5 gives 127.5 and so 127.
  return static_cast<uint8_t>(f * 255.0f);
}

std::string ColorExtensions::ToRGBHex(engine::Color c) {
  return fmt::format("#{:02X}{:02X}{:02X}", AsByte(c.r), AsByte(c.g), AsByte(c.b));
}

std::string ColorExtensions::AsHexColoredText(std::string_view text, std::string_view hex) {
  return "<color=" + std::string(hex) + ">" + std::string(text) + "</color>";
}

}  // namespace Orvane::Systems::Utility
