#pragma once
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include <fmt/format.h>

namespace Orvane::Systems::Utility {

// The framework's logging front. Every line reads prefix, ": ", message and goes to the
// platform log at the matching level. A call whose level is below the current log level
// writes nothing.
class Log {
 public:
  static void Message(std::string_view message, std::string_view prefix = "", int level = 0);
  // Formats prefix + ": " + message as a composite format string: {0}, {1} ... are replaced by
  // the arguments in order (booleans read True and False). A malformed format string is
  // reported as an error instead of the line.
  template <class A0, class... As>
  static void Message(std::string_view message, std::string_view prefix, int level, const A0& a0, const As&... as) {
    if (level < _logLevel) return;
    std::string format = Compose(prefix, message);
    auto adapted = std::make_tuple(Adapt(a0), Adapt(as)...);
    std::apply([&](const auto&... a) { WriteFormatted(format, fmt::make_format_args(a...)); }, adapted);
  }
  static void Warning(std::string_view message, std::string_view prefix = "", int level = 0);
  static void Error(std::string_view message, std::string_view prefix = "", int level = 0);
  static void TemporaryCode(int level = 0);

 private:
  static std::string Compose(std::string_view prefix, std::string_view message);
  static void WriteFormatted(std::string_view format, fmt::format_args args);

  template <class T>
  static decltype(auto) Adapt(const T& value) {
    if constexpr (std::is_same_v<T, bool>)
      return std::string_view(value ? "True" : "False");
    else
      return (value);
  }

  static inline int _logLevel = 0;
};

}  // namespace Orvane::Systems::Utility
