/*
 * Cuts a text into the lines its current layout shows, then either rewrites it with each line's
 * words reversed or hands out the first two, so both results depend on the layout as well as the
 * string.
 */
#include "game/Systems/Utility/UITextExtensions.h"

#include <vector>

#include "engine/storage/TextEncoding.h"
#include "engine/ui/Text.h"
#include "game/Systems/Utility/RequireObject.h"
#include "game/Systems/Utility/StringExtensions.h"

namespace Orvane::Systems::Utility {

namespace {

// The displayed lines as UTF-8 strings, cut at the laid-out line starts (16-bit units).
std::vector<std::string> DisplayedLines(const engine::Text* text) {
  std::u16string units = engine::TextEncoding::ToUtf16(text->text());
  std::vector<engine::TextLine> lines = text->lines();
  std::vector<std::string> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Clamping keeps substr from throwing when a start lies past the end: with 5 units and starts
    // 0 and 9, the first line gets units 0 to 4 and the second is empty.
    size_t from = std::min(units.size(), static_cast<size_t>(lines[i].startCharIdx));
    size_t to =
        i + 1 < lines.size() ? std::min(units.size(), static_cast<size_t>(lines[i + 1].startCharIdx)) : units.size();
    out.push_back(engine::TextEncoding::FromUtf16(std::u16string_view(units).substr(from, to > from ? to - from : 0)));
  }
  return out;
}

}  // namespace

void UITextExtensions::Arabicize(engine::Text* text) {
  std::string result;
  std::vector<std::string> lines = DisplayedLines(detail::Require(text, "Arabicize", "text"));
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) result += '\n';
    // A space kept at the line's end counts as an empty last piece, so "a b " becomes " b a".
    result += StringExtensions::ReversedWords(lines[i]);
  }
  text->setText(result);
}

std::array<std::optional<std::string>, 2> UITextExtensions::GetLinesData(const engine::Text* text) {
  std::array<std::optional<std::string>, 2> out;
  std::vector<std::string> lines = DisplayedLines(detail::Require(text, "GetLinesData", "text"));
  for (size_t i = 0; i < 2 && i < lines.size(); ++i) out[i] = lines[i];
  return out;
}

}  // namespace Orvane::Systems::Utility
