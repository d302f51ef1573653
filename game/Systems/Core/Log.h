#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
    const Arg args[] = {Arg(a0), Arg(as)...};
    WriteFormatted(Compose(prefix, message), args, 1 + sizeof...(As));
  }
  static void Warning(std::string_view message, std::string_view prefix = "", int level = 0);
  static void Error(std::string_view message, std::string_view prefix = "", int level = 0);
  static void TemporaryCode(int level = 0);

 private:
  // One argument of a formatted line: its value as the formatter reads it (a bool reads
  // True or False).
  struct Arg {
    enum class Kind : uint8_t { Signed, Unsigned, Float, Double, Char, Text } kind;
    union {
      int64_t i;
      uint64_t u;
      float f;
      double d;
      char c;
    };
    std::string_view text;
    Arg(bool value) : kind(Kind::Text), i(0), text(value ? "True" : "False") {}
    Arg(char value) : kind(Kind::Char), c(value) {}
    template <std::signed_integral T>
    Arg(T value) : kind(Kind::Signed), i(value) {}
    template <std::unsigned_integral T>
    Arg(T value) : kind(Kind::Unsigned), u(value) {}
    Arg(float value) : kind(Kind::Float), f(value) {}
    Arg(double value) : kind(Kind::Double), d(value) {}
    Arg(std::string_view value) : kind(Kind::Text), i(0), text(value) {}
    Arg(const char* value) : kind(Kind::Text), i(0), text(value) {}
    Arg(const std::string& value) : kind(Kind::Text), i(0), text(value) {}
  };

  static std::string Compose(std::string_view prefix, std::string_view message);
  static void WriteFormatted(std::string_view format, const Arg* args, size_t count);

  static inline int _logLevel = 0;
};

}  // namespace Orvane::Systems::Utility
