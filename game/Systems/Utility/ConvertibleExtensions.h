/*
 * Converts a value to a requested type, choosing the route at compile time from the source and
 * target types. Text is parsed through StringExtensions, numbers go through detail::ConvertNumber,
 * and both report failure by throwing. The other methods wrap To and turn its exceptions into a
 * default, an empty optional or a caller's fallback.
 */
#pragma once
// Value conversions between numbers, booleans and text in the invariant culture, with the
// usual rules: floating to integer rounds halves to even, out-of-range values and unparsable
// text are errors (std::overflow_error, std::invalid_argument).
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

#include "game/Systems/Utility/NumberExtensions.h"
#include "game/Systems/Utility/StringExtensions.h"

namespace Orvane::Systems::Utility {

namespace detail {
bool ParseBool(std::string_view s, bool& out);
}  // namespace detail

struct ConvertibleExtensions {
  template <class T, class V>
  static T To(const V& v) {
    if constexpr (std::is_same_v<T, V>) {
      return v;
    } else if constexpr (std::is_same_v<T, std::string>) {
      if constexpr (std::is_same_v<V, bool>)
        return v ? "True" : "False";
      else
        return fmt::format("{}", v);
    } else if constexpr (std::is_convertible_v<V, std::string_view>) {
      std::string_view s = v;
      // ParseBool fills b when it succeeds, so b is read only after that check.
      if constexpr (std::is_same_v<T, bool>) {
        bool b;
        if (!detail::ParseBool(s, b))
          throw std::invalid_argument("String '" + std::string(s) + "' was not recognized as a valid Boolean.");
        return b;
      } else if constexpr (std::is_floating_point_v<T>) {
        auto d = StringExtensions::TryDoubleParse(s);
        if (!d) throw std::invalid_argument("Input string '" + std::string(s) + "' was not in a correct format.");
        return static_cast<T>(*d);
      } else {
        // Text is read as a long long first and then narrowed. "300" for an 8-bit target therefore
        // parses and fails in ConvertNumber with std::overflow_error, while "abc" fails here with
        // std::invalid_argument.
        auto n = StringExtensions::TryLongParse(s);
        if (!n) throw std::invalid_argument("Input string '" + std::string(s) + "' was not in a correct format.");
        return detail::ConvertNumber<T>(*n);
      }
    } else {
      return detail::ConvertNumber<T>(v);
    }
  }

  template <class T, class V>
  static T ToOrDefault(const V& v) {
    try {
      return To<T>(v);
    } catch (const std::exception&) {
      return T{};
    }
  }
  template <class T, class V>
  static std::optional<T> ToOrNull(const V& v) {
    try {
      return To<T>(v);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  template <class T, class V>
  static bool ToOrDefault(const V& v, T& out) {
    // T is deduced from out here, whereas the one-argument form needs it spelled out.
    return ToOrOther(v, out, T{});
  }
  template <class T, class V>
  static bool ToOrNull(const V& v, std::optional<T>& out) {
    out = ToOrNull<T>(v);
    return out.has_value();
  }
  template <class T, class V>
  static bool ToOrOther(const V& v, T& out, const T& other) {
    try {
      // If To throws, the assignment has not happened; the handler then stores other, so out holds
      // a defined value on both paths.
      out = To<T>(v);
      return true;
    } catch (const std::exception&) {
      out = other;
      return false;
    }
  }
};

}  // namespace Orvane::Systems::Utility
