/*
 * Formats a double as text from a .NET-style format string. Composite scans a pattern and passes
 * each placeholder's format to Format, which picks the default form, a standard letter with a
 * precision, or Custom. Fixed and Custom work on the rounded magnitude and put the sign back at
 * the end, and both use Group for thousands separators.
 */
#include "game/Systems/Utility/NumberFormat.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace Orvane::Systems::Utility {

namespace {

std::string Group(const std::string& digits) {
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    out += digits[static_cast<size_t>(i)];
    // A comma follows a digit when the count of digits still to come is a multiple of three: in
    // "1234567" six remain after the 1 and three after the 4, giving "1,234,567".
    if ((n - i - 1) % 3 == 0 && i != n - 1) out += ',';
  }
  return out;
}

// Fixed point with `decimals` digits, halves away from zero as value formatting does.
std::string Fixed(double v, int decimals, bool grouped) {
  double scale = std::pow(10.0, decimals);
  // Rounding comes before formatting because fmt alone would settle exact ties to even: 0.125 with
  // two decimals becomes 12.5, then 13, then "0.13", not "0.12".
  double r = std::round(std::fabs(v) * scale) / scale;
  std::string s = fmt::format("{:.{}f}", r, decimals);
  size_t dot = s.find('.');
  std::string whole = s.substr(0, dot), frac = dot == std::string::npos ? "" : s.substr(dot);
  // The sign is dropped when the rounded value is zero, so -0.001 with two decimals reads "0.00".
  bool negative = v < 0 && r != 0;
  std::string out = negative ? "-" : "";
  out += grouped ? Group(whole) : whole;
  return out += frac;
}

std::string Custom(double v, std::string_view pattern) {
  size_t dot = pattern.find('.');
  std::string_view intPart = pattern.substr(0, dot);
  std::string_view fracPart = dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1);
  int minInt = 0, maxFrac = 0, minFrac = 0;
  bool grouped = false;
  std::string prefix, suffix;
  bool seenDigit = false;
  for (char c : intPart) {
    if (c == '0')
      minInt++, seenDigit = true;
    else if (c == '#')
      seenDigit = true;
    else if (c == ',')
      grouped = true;
    else
      (seenDigit ? suffix : prefix) += c;
  }
  for (char c : fracPart) {
    // minFrac takes the position of the last '0', so a '#' before it is also mandatory: "0.0#0"
    // keeps three decimals.
    if (c == '0')
      minFrac = ++maxFrac;
    else if (c == '#')
      ++maxFrac;
    else
      suffix += c;
  }
  double scale = std::pow(10.0, maxFrac);
  double r = std::round(std::fabs(v) * scale) / scale;
  std::string s = fmt::format("{:.{}f}", r, maxFrac);
  size_t d = s.find('.');
  // Only zeros past minFrac are trimmed: 1.5 under "0.00##" is first "1.5000", then "1.50".
  std::string whole = s.substr(0, d), frac = d == std::string::npos ? "" : s.substr(d + 1);
  while (static_cast<int>(frac.size()) > minFrac && !frac.empty() && frac.back() == '0') frac.pop_back();
  // Without a '0' in the integer part a lone zero disappears, so 0.5 under "#.##" reads ".5".
  if (whole == "0" && minInt == 0) whole.clear();
  while (static_cast<int>(whole.size()) < minInt) whole = "0" + whole;
  // Grouping has to follow the padding so that added zeros are grouped too: 12 under "0,000" gives
  // "0,012".
  if (grouped) whole = Group(whole);
  std::string body = whole + (frac.empty() ? "" : "." + frac);
  bool negative = v < 0 && r != 0;
  return (negative ? "-" : "") + prefix + body + suffix;
}

}  // namespace

std::string NumberFormat::Format(double v, std::string_view f, bool integral) {
  if (f.empty()) {
    if (integral) return fmt::format("{}", static_cast<long long>(v));
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Narrowing to float gives the shortest text for a float's precision: 0.1f widened to double
    // still prints as "0.1".
    return fmt::format("{}", static_cast<float>(v));
  }
  char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(f[0])));
  bool standard = std::string_view("FNDPGE").find(kind) != std::string_view::npos;
  int precision = -1;
  if (standard && f.size() > 1) {
    precision = 0;
    for (char c : f.substr(1)) {
      // One non-digit after the letter makes the whole string a custom pattern.
      if (!std::isdigit(static_cast<unsigned char>(c))) {
        standard = false;
        break;
      }
      precision = precision * 10 + (c - '0');
    }
  }
  if (!standard) return Custom(v, f);
  switch (kind) {
    case 'F':
      return Fixed(v, precision < 0 ? 2 : precision, false);
    case 'N':
      return Fixed(v, precision < 0 ? 2 : precision, true);
    case 'P':
      return Fixed(v * 100, precision < 0 ? 2 : precision, true) + " %";
    case 'D': {
      // The precision counts digits without the sign, so -42 with "D5" gives "-00042".
      long long n = std::llround(v);
      std::string digits = std::to_string(std::llabs(n));
      while (static_cast<int>(digits.size()) < precision) digits = "0" + digits;
      return (n < 0 ? "-" : "") + digits;
    }
    case 'E':
      return fmt::format("{:.{}E}", v, precision < 0 ? 6 : precision);
    default:
      // "G" and "G0" both end in the default form.
      return precision > 0 ? fmt::format("{:.{}G}", v, precision) : Format(v, "", integral);
  }
}

std::string NumberFormat::Composite(std::string_view p, double v, bool integral) {
  std::string out;
  for (size_t i = 0; i < p.size(); ++i) {
    char c = p[i];
    if ((c == '{' || c == '}') && i + 1 < p.size() && p[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      size_t close = p.find('}', i);
      std::string_view inner = close == std::string_view::npos ? std::string_view() : p.substr(i + 1, close - i - 1);
      // Index 0 alone counts as a placeholder. For "{1}" or an unclosed brace, control falls
      // through and the brace is copied as plain text.
      if (!inner.empty() && inner[0] == '0' && (inner.size() == 1 || inner[1] == ':')) {
        out += Format(v, inner.size() > 1 ? inner.substr(2) : std::string_view(), integral);
        i = close;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace Orvane::Systems::Utility
