/*
 * Reads a boolean word, ignoring case and surrounding blanks, and leaves the output untouched when
 * the text is neither word.
 */
#include "game/Systems/Utility/ConvertibleExtensions.h"

#include <algorithm>
#include <cctype>

namespace Orvane::Systems::Utility::detail {

bool ParseBool(std::string_view s, bool& out) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  // Only the text's side is lowered, so the word passed in must already be lower case.
  auto is = [&](std::string_view word) {
    return s.size() == word.size() &&
           std::equal(s.begin(), s.end(), word.begin(), [](char a, char b) { return std::tolower(a) == b; });
  };
  if (is("true")) return out = true, true;
  if (is("false")) return out = false, true;
  return false;
}

}  // namespace Orvane::Systems::Utility::detail
