#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace Orvane::Systems::Utility {

struct IntExtensions {
  // Rounds up to a multiple of 5 as (n + 4) / 5 * 5 with truncating division: 7 -> 10, -7 -> 0.
  // Throws std::overflow_error when the result does not fit.
  static int roundUp5(int n) {
    int64_t r = (static_cast<int64_t>(n) + 4) / 5 * 5;
    if (r > std::numeric_limits<int>::max()) throw std::overflow_error("roundUp5: result outside the 32-bit range");
    return static_cast<int>(r);
  }
  // n when n >= 0, else -n (the most negative value stays itself, as two's complement wraps).
  static int Abs(int n) { return n >= 0 ? n : static_cast<int>(0u - static_cast<unsigned>(n)); }
};

struct DoubleExtensions {
  // Nearest 32-bit integer, halves to the even neighbour; throws std::overflow_error outside
  // the 32-bit range or for NaN.
  static int ToInt(double d) {
    double r = std::nearbyint(d);  // the default rounding mode rounds halves to even
    if (!(r >= static_cast<double>(std::numeric_limits<int>::min()) && r <= static_cast<double>(std::numeric_limits<int>::max())))
      throw std::overflow_error("ToInt: value outside the 32-bit integer range");
    return static_cast<int>(r);
  }
};

struct FloatExtensions {
  static int ToInt(float f) { return DoubleExtensions::ToInt(static_cast<double>(f)); }
  static float Abs(float f) { return std::fabs(f); }
  // Rounded to `digits` fractional digits, halves to even.
  static float RoundToDigit(float f, int digits = 0) {
    double scale = std::pow(10.0, digits);
    return static_cast<float>(std::nearbyint(static_cast<double>(f) * scale) / scale);
  }
};

}  // namespace Orvane::Systems::Utility
