#pragma once
// What the C++ libraries of every toolchain we build with agree on. The browser toolchain's
// library predates a few C++20 pieces; this fills them in from what it has, so the engine
// writes standard C++ either way. Formatting goes through fmt and sequences through plain
// loops and <algorithm> (that library has no std::format and only some std::ranges views).
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The coroutine support is there under std::experimental, where the compiler also looks.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#if !defined(__cpp_lib_to_chars)
#include <cstdio>
#include <limits>
#endif

namespace engine {

// std::to_chars for a float or a double: the shortest text that reads back as the same value.
template <class T>
std::to_chars_result FloatToChars(char* first, char* last, T value) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value);
#else
  // The fewest significant digits that read back as the same value (the program keeps the
  // "C" locale, so the decimal point is a point).
  char buf[64];
  int n = 0;
  for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
    n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    T back;
    if constexpr (sizeof(T) == sizeof(float))
      back = std::strtof(buf, nullptr);
    else
      back = static_cast<T>(std::strtod(buf, nullptr));
    if (back == value) break;
  }
  if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, buf, static_cast<size_t>(n));
  return {first + n, std::errc()};
#endif
}

// std::from_chars for a float or a double in the general format: no leading space or '+',
// no locale, the value left as it was when the text is no number or out of range.
template <class T>
std::from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value, std::chars_format::general);
#else
  char buf[128];
  const size_t n = static_cast<size_t>(last - first);
  const char* digits = first + (n > 0 && *first == '-');
  if (n == 0 || n >= sizeof buf || *digits == '+' || *digits == ' ' || (*digits >= '\t' && *digits <= '\r') ||
      (digits + 1 < last && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')))
    return {first, std::errc::invalid_argument};
  std::memcpy(buf, first, n);
  buf[n] = '\0';
  char* end = nullptr;
  errno = 0;
  T parsed;
  if constexpr (sizeof(T) == sizeof(float))
    parsed = std::strtof(buf, &end);
  else
    parsed = static_cast<T>(std::strtod(buf, &end));
  if (end == buf) return {first, std::errc::invalid_argument};
  if (errno == ERANGE) return {first + (end - buf), std::errc::result_out_of_range};
  value = parsed;
  return {first + (end - buf), std::errc()};
#endif
}

}  // namespace engine
