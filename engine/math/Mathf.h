/*
 * Provides stateless float helpers for clamping, interpolating, comparing and wrapping, with the
 * clamped forms built on Clamp.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

// Scalar helpers shared by the vector types and game code.
struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  static constexpr float Epsilon = 1e-6f;

  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Equal ends would divide by zero, so they give 0 for every v.
  static float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
  static bool Approximately(float a, float b) {
    // The tolerance is relative, but never under 8e-6, which governs until the larger magnitude
    // passes 8.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
  }
  // Wraps v into [0, length).
  static float Repeat(float v, float length) {
    // Rounding down handles negatives too: -30 with length 360 gives -30 + 360 = 330. A tiny
    // negative v can round up to length itself, which the next line turns into 0.
    float r = v - std::floor(v / length) * length;
    return r >= length ? 0.0f : r;
  }
  static float MoveTowards(float cur, float target, float maxDelta) {
    // Landing on the target when it is within reach prevents overshooting and oscillating around
    // it.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
  }
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
};

}  // namespace engine
