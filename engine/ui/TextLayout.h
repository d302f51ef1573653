#pragma once
#include <string_view>
#include <vector>

namespace engine {

class Font;

// One displayed line: the index of its first character, counted in 16-bit code units of the
// whole string (markup included), and its width in pixels.
struct TextLine {
  int startCharIdx = 0;
  float width = 0;
  bool operator==(const TextLine& o) const { return startCharIdx == o.startCharIdx; }
};

struct TextLayoutSettings {
  int fontSize = 14;
  float width = 0;  // the rectangle's width; lines wrap at it when `wrap`
  bool wrap = true;
  bool richText = true;  // markup tags take no width
};

// Breaks text into lines: at line feeds, and when wrapping at the last space that fits (a
// word longer than the line breaks inside it). Markup tags count as characters but take no
// room.
std::vector<TextLine> LayoutText(std::string_view utf8, const TextLayoutSettings& s, Font& font);

}  // namespace engine
