#pragma once

namespace engine {

// Linear RGBA colour, each channel a float (usually 0..1).
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }

  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr bool operator==(const Color&) const = default;

  // The colour of hue `h` (a fraction of the colour wheel, 0 and 1 both red), saturation `s`
  // and value `v`, each in [0, 1] (values outside are clamped; a hue wraps around).
  static Color HSVToRGB(float h, float s, float v, float alpha = 1.0f);

  static Color Lerp(Color x, Color y, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return x + (y - x) * t;
  }
};

}  // namespace engine
