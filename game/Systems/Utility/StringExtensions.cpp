/*
 * Parses numbers and dates from text, and reworks UTF-8 strings. The number parsers trim the text,
 * share one template each for integers and floating point, and report bad input as an empty
 * optional. Date parsing consumes a view from the front with ReadNumber and Expect, then checks
 * the ranges of the fields together. The text methods return new strings, and the two that handle
 * Unicode use utf8proc.
 */
#include "game/Systems/Utility/StringExtensions.h"

#include <utf8proc.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/core/StdCompat.h"

namespace Orvane::Systems::Utility {

namespace {

// The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

template <class T>
std::optional<T> ParseInteger(std::string_view s) {
  s = Trim(s);
  // std::from_chars accepts a leading '-' but not a '+', so the plus is removed by hand.
  bool plus = !s.empty() && s.front() == '+';
  if (plus) s.remove_prefix(1);
  // Without the second test "+-5" would lose its plus and be read as -5.
  if (s.empty() || (plus && (s.front() == '-' || s.front() == '+'))) return std::nullopt;
  T v{};
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Covers both overflow and leftovers: "2147483648" is out of range for a 32-bit int, and "12abc"
  // stops before its end.
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Whether a decimal number (digits, an optional '.', an optional exponent) is at least 1 in
// magnitude, decided from its digits so that no locale or range limit enters.
bool AtLeastOne(std::string_view text) {
  size_t e = text.find_first_of("eE");
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view x = text.substr(e + 1);
    bool negative = !x.empty() && x.front() == '-';
    if (!x.empty() && (x.front() == '-' || x.front() == '+')) x.remove_prefix(1);
    // The cap keeps a very long exponent from overflowing; at that size the outcome no longer
    // depends on its exact value.
    for (char c : x) exponent = std::min(exponent * 10 + (c - '0'), 1000000000LL);
    if (negative) exponent = -exponent;
  }
  std::string_view mantissa = text.substr(0, e);
  size_t dot = mantissa.find('.');
  std::string_view whole = mantissa.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? std::string_view() : mantissa.substr(dot + 1);
  // The leading digit's power of ten decides. In "250e-2" two digits follow the 2, and 2 - 2 = 0
  // means at least 1 (the value is 2.5); "250e-3" gives -1, below 1.
  if (size_t first = whole.find_first_not_of('0'); first != std::string_view::npos)
    return static_cast<long long>(whole.size() - first - 1) + exponent >= 0;
  size_t first = fraction.find_first_not_of('0');
  // In "0.004e3" two zeros precede the 4, so 3 - 3 = 0 and the value, 4, counts as at least 1. A
  // mantissa of zeros alone gives false.
  return first != std::string_view::npos && exponent - static_cast<long long>(first + 1) >= 0;
}

template <class T>
std::optional<T> ParseFloating(std::string_view s) {
  s = Trim(s);
  bool negative = false;
  // The sign is taken off first and applied at the end, so the word forms and the digits share the
  // same handling.
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  if (EqualsNoCase(s, "infinity") || s == "\u221E")
    return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
  if (EqualsNoCase(s, "nan")) return std::numeric_limits<T>::quiet_NaN();
  // Group separators may stand anywhere in the integer part after its first digit.
  std::string text;
  bool seenPointOrExp = false, seenDigit = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    // "1,234.5" becomes "1234.5". A comma before the first digit, or after the point or exponent,
    // falls through to the character test and is refused.
    if (c == ',' && !seenPointOrExp && seenDigit) continue;
    if (std::isdigit(static_cast<unsigned char>(c))) seenDigit = true;
    if (c == '.' || c == 'e' || c == 'E') seenPointOrExp = true;
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-')
      return std::nullopt;
    text += c;
  }
  // One sign has already been removed, so another one here means input such as "--1".
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  T v{};
  auto [p, ec] = engine::FloatFromChars(text.data(), text.data() + text.size(), v);
  // This test must come before the range test: AtLeastOne does not validate its characters and
  // relies on the whole text having been accepted as a number.
  if (p != text.data() + text.size()) return std::nullopt;
  // For a double, "1e400" is at least 1 and gives no value, while "1e-400" becomes zero. "1e39" is
  // refused as a float but can be read as a double.
  if (ec == std::errc::result_out_of_range) {
    // Too small reads as zero. A finite number too large for the type does not parse as it
    // (only the word "Infinity" gives infinity), so a wider type can still take the value.
    if (AtLeastOne(text)) return std::nullopt;
    v = T(0);
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  return negative ? -v : v;
}

// Reads exactly `width` digits (or 1..width when `flexible`) as a number.
bool ReadNumber(std::string_view& s, int minDigits, int maxDigits, int& out) {
  int n = 0, v = 0;
  while (n < maxDigits && n < static_cast<int>(s.size()) && std::isdigit(static_cast<unsigned char>(s[n])))
    v = v * 10 + (s[n++] - '0');
  // On failure neither s nor out is changed. Digits beyond maxDigits stay in s, where the caller's
  // next Expect refuses them.
  if (n < minDigits) return false;
  s.remove_prefix(static_cast<size_t>(n));
  out = v;
  return true;
}

// Consumes c when it comes next and otherwise leaves the view alone, so a chain of calls stops at
// the first mismatch.
bool Expect(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // m must be 1 to 12, as it indexes the table.
  return m == 2 && leap ? 29 : days[m - 1];
}

}  // namespace

std::optional<int> StringExtensions::TryIntParse(std::string_view s) { return ParseInteger<int>(s); }
std::optional<long long> StringExtensions::TryLongParse(std::string_view s) { return ParseInteger<long long>(s); }
std::optional<float> StringExtensions::TryFloatParse(std::string_view s) { return ParseFloating<float>(s); }
std::optional<double> StringExtensions::TryDoubleParse(std::string_view s) { return ParseFloating<double>(s); }

std::optional<DateTime> StringExtensions::TryDateTimeParse(std::string_view s) {
  s = Trim(s);
  DateTime d;
  std::string_view rest = s;
  // The length test protects the index. A dash at index 4 selects year-month-day; other text is
  // read as month/day/year, so "03/04/2024" is 4 March.
  if (s.size() >= 10 && s[4] == '-') {
    if (!ReadNumber(rest, 4, 4, d.year) || !Expect(rest, '-') || !ReadNumber(rest, 1, 2, d.month) ||
        !Expect(rest, '-') || !ReadNumber(rest, 1, 2, d.day))
      return std::nullopt;
  } else {
    if (!ReadNumber(rest, 1, 2, d.month) || !Expect(rest, '/') || !ReadNumber(rest, 1, 2, d.day) ||
        !Expect(rest, '/') || !ReadNumber(rest, 4, 4, d.year))
      return std::nullopt;
  }
  if (!rest.empty()) {
    if (rest.front() != ' ' && rest.front() != 'T') return std::nullopt;
    rest.remove_prefix(1);
    if (!ReadNumber(rest, 1, 2, d.hour) || !Expect(rest, ':') || !ReadNumber(rest, 2, 2, d.minute)) return std::nullopt;
    // Seconds may be left out, but whatever follows the minutes must be ':' and two digits.
    if (!rest.empty() && !(Expect(rest, ':') && ReadNumber(rest, 2, 2, d.second))) return std::nullopt;
    // Text after the seconds, such as a "Z", makes the whole date invalid.
    if (!rest.empty()) return std::nullopt;
  }
  // The order matters: the month is checked before DaysInMonth uses it as an index. "02/29/2023"
  // fails because 29 exceeds 28.
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month) || d.hour > 23 ||
      d.minute > 59 || d.second > 59)
    return std::nullopt;
  return d;
}

std::string StringExtensions::ReversedWords(std::string_view s) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  // The loop runs one step past the last character so that the end closes the final piece.
  // Adjacent spaces produce empty pieces, which keeps their number: "a  b" becomes "b  a".
  for (size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == ' ') {
      pieces.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  std::string out;
  for (size_t i = pieces.size(); i-- > 0;) {
    out += pieces[i];
    if (i) out += ' ';
  }
  return out;
}

std::string StringExtensions::FirstLetterToUpperCase(std::string_view s) {
  if (s.empty()) throw std::invalid_argument("There is no first letter");
  utf8proc_int32_t cp;
  auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(s.data()),
                            static_cast<utf8proc_ssize_t>(s.size()), &cp);
  if (n <= 0) return std::string(s);  // not valid UTF-8 at the start: left as it is
  utf8proc_uint8_t buf[4];
  auto len = utf8proc_encode_char(utf8proc_toupper(cp), buf);
  return std::string(reinterpret_cast<char*>(buf), static_cast<size_t>(len)) +
         std::string(s.substr(static_cast<size_t>(n)));
}

std::string StringExtensions::RemoveDiacritics(std::string_view s) {
  utf8proc_uint8_t* decomposed = nullptr;
  // Decomposition splits an accented letter into its base letter and combining marks, which the
  // loop below can drop one by one. Letters with no decomposition, such as "ø", stay as they are.
  auto n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(s.data()), static_cast<utf8proc_ssize_t>(s.size()),
                        &decomposed, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_DECOMPOSE));
  if (n < 0) return std::string(s);  // invalid UTF-8: nothing to normalise
  std::string stripped;
  const utf8proc_uint8_t* p = decomposed;
  utf8proc_ssize_t left = n;
  while (left > 0) {
    utf8proc_int32_t cp;
    auto k = utf8proc_iterate(p, left, &cp);
    if (k <= 0) break;
    if (utf8proc_category(cp) != UTF8PROC_CATEGORY_MN)
      stripped.append(reinterpret_cast<const char*>(p), static_cast<size_t>(k));
    p += k;
    left -= k;
  }
  // utf8proc_map allocates its result with malloc, so the caller frees it; the kept bytes have
  // already been copied into stripped.
  std::free(decomposed);
  // Composed with the explicit length: a NUL inside the text is a character like any other.
  utf8proc_uint8_t* composed = nullptr;
  // Composing again rejoins what decomposition split but the loop kept, such as the parts of a
  // Korean syllable.
  auto m = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(stripped.data()),
                        static_cast<utf8proc_ssize_t>(stripped.size()), &composed,
                        static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  // If composing fails, the stripped but still decomposed text is returned.
  if (m < 0) return stripped;
  std::string out(reinterpret_cast<char*>(composed), static_cast<size_t>(m));
  std::free(composed);
  return out;
}

}  // namespace Orvane::Systems::Utility
