#pragma once
#include <array>
#include <optional>
#include <string>

namespace engine {
class Text;
}

namespace Orvane::Systems::Utility {

// Line-wise operations on a laid-out canvas text; each displayed line runs from its first
// character to the next line's first character (the last line to the end of the string). A
// missing text throws std::invalid_argument.
struct UITextExtensions {
  // Reverses the order of the space-separated pieces of every displayed line (empty pieces
  // kept) and joins the lines with line feeds, so right-to-left text reads correctly in a
  // left-to-right renderer.
  static void Arabicize(engine::Text* text);
  // The first and the second displayed line; an entry stays empty when the text has fewer
  // lines. Lines after the second are ignored.
  static std::array<std::optional<std::string>, 2> GetLinesData(const engine::Text* text);
};

}  // namespace Orvane::Systems::Utility
