#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/Systems/Utility/EnumNames.h"
#include "game/Systems/Utility/NumberExtensions.h"

namespace Orvane::Systems::Utility {

// A calendar date and time of day, as the invariant culture writes them.
struct DateTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const DateTime&) const = default;
};

// String helpers. Numbers parse in the invariant culture: blanks around the text, a leading
// sign, and for floating types a decimal point, exponent and ',' group separators; the whole
// text must parse.
struct StringExtensions {
  static bool EmptyOrNull(const std::string* s) { return !s || s->empty(); }
  static bool EmptyOrNull(std::string_view s) { return s.empty(); }

  static std::optional<int> TryIntParse(std::string_view s);
  static std::optional<long long> TryLongParse(std::string_view s);
  static std::optional<float> TryFloatParse(std::string_view s);
  static std::optional<double> TryDoubleParse(std::string_view s);
  // "yyyy-MM-dd", "MM/dd/yyyy", each optionally followed by " HH:mm[:ss]" (or 'T' for ISO).
  static std::optional<DateTime> TryDateTimeParse(std::string_view s);

  static bool TryParse(std::string_view s, double& value) { return Assign(TryDoubleParse(s), value); }
  static bool TryParse(std::string_view s, float& value) { return Assign(TryFloatParse(s), value); }
  static bool TryParse(std::string_view s, int& value) { return Assign(TryIntParse(s), value); }
  template <class E>
  requires std::is_enum_v<E>
  static bool TryParse(std::string_view s, E& value) {
    auto v = EnumFromName<E>(s);
    value = v.value_or(E{});
    return v.has_value();
  }

  static int IntParse(std::string_view s) { return TryIntParse(s).value_or(0); }
  static float FloatParse(std::string_view s) { return TryFloatParse(s).value_or(0.0f); }
  static double DoubleParse(std::string_view s) { return TryDoubleParse(s).value_or(0.0); }

  // Tries int, then float, then double; the value, as a double, is converted to T (an integral
  // T rounds halves to even and throws std::overflow_error outside its range). Throws
  // std::invalid_argument when none parses.
  template <class T>
  static T NumberParse(std::string_view s) {
    if (auto i = TryIntParse(s)) return detail::ConvertNumber<T>(static_cast<double>(*i));
    if (auto f = TryFloatParse(s)) return detail::ConvertNumber<T>(static_cast<double>(*f));
    if (auto d = TryDoubleParse(s)) return detail::ConvertNumber<T>(*d);
    throw std::invalid_argument(
        "The passed in string: [" + std::string(s) +
        "] is not an int, float, or even double and you are trying to parse it. Use TryParse instead.");
  }

  // Split at each space (empty pieces kept), reversed, joined with single spaces.
  static std::string ReversedWords(std::string_view s);
  // Throws std::invalid_argument("There is no first letter") for an empty string.
  static std::string FirstLetterToUpperCase(std::string_view s);
  // Canonical decomposition, non-spacing marks removed, canonical composition.
  static std::string RemoveDiacritics(std::string_view s);

 private:
  template <class T>
  static bool Assign(std::optional<T> v, T& out) {
    out = v.value_or(T{});
    return v.has_value();
  }
};

}  // namespace Orvane::Systems::Utility
