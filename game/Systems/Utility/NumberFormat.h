#pragma once
#include <string>
#include <string_view>

namespace Orvane::Systems::Utility {

// Number formatting in the invariant culture, for texts that show values.
//   Format(v, "")       the default text form (shortest round trip; whole numbers without a
//                       fraction)
//   Format(v, "F2")     fixed point; "N2" with group separators; "D5" zero-padded integer;
//                       "P1" percent; "G" general; "E3" scientific
//   Format(v, "0.0#")   custom patterns of '0', '#', '.', ',' and literal text
// Composite(pattern, v) replaces every {0} or {0:format} of the pattern ("{{" and "}}" are
// literal braces); a malformed placeholder is left as written.
struct NumberFormat {
  static std::string Format(double value, std::string_view format, bool integral = false);
  static std::string Composite(std::string_view pattern, double value, bool integral = false);
};

}  // namespace Orvane::Systems::Utility
