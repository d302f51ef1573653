#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace Orvane::Systems::Utility {

namespace detail {
// A number converted to another number type: floating to integral rounds halves to even, a
// result outside the target's range throws std::overflow_error.
template <class To, class From>
To ConvertNumber(From v) {
  if constexpr (std::is_same_v<To, bool>) {
    return v != From(0);
  } else if constexpr (std::is_integral_v<To> && std::is_floating_point_v<From>) {
    double r = std::nearbyint(static_cast<double>(v));
    // max + 1 is a power of two and exact as a double, where max itself may round up to it.
    if (!(r >= static_cast<double>(std::numeric_limits<To>::min()) &&
          r < static_cast<double>(std::numeric_limits<To>::max()) + 1.0))
      throw std::overflow_error("value was either too large or too small for the target type");
    return static_cast<To>(r);
  } else if constexpr (std::is_integral_v<To> && std::is_integral_v<From>) {
    if (!std::in_range<To>(v)) throw std::overflow_error("value was either too large or too small for the target type");
    return static_cast<To>(v);
  } else {
    return static_cast<To>(v);
  }
}
}  // namespace detail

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
    if (!(r >= static_cast<double>(std::numeric_limits<int>::min()) &&
          r <= static_cast<double>(std::numeric_limits<int>::max())))
      throw std::overflow_error("ToInt: value outside the 32-bit integer range");
    return static_cast<int>(r);
  }
};

struct FloatExtensions {
  static int ToInt(float f) { return DoubleExtensions::ToInt(static_cast<double>(f)); }
  static float Abs(float f) { return std::fabs(f); }
  // Rounded to `digits` fractional digits, halves to even. `digits` must lie in [0, 15], the
  // digits a double holds exactly (std::out_of_range otherwise): a larger scale would overflow
  // and turn every value into NaN.
  static float RoundToDigit(float f, int digits = 0) {
    if (digits < 0 || digits > 15)
      throw std::out_of_range("RoundToDigit: digits " + std::to_string(digits) + " is outside [0, 15]");
    double scale = std::pow(10.0, digits);
    return static_cast<float>(std::nearbyint(static_cast<double>(f) * scale) / scale);
  }
};

}  // namespace Orvane::Systems::Utility
