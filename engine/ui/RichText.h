#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// Rich-text markup: <color=#RRGGBB[AA]> or <color=name>, <b>, <i> and <size=N>, each with its
// closing tag. Only well-formed tags are markup; anything else is shown as written.
struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
  bool italic = false;
  int size = 0;  // 0: the text's own size
};

struct RichText {
  // Splits `text` into runs of one style; `base` is the colour outside any colour tag.
  static std::vector<TextRun> Parse(std::string_view text, Color base);
  // The length of a markup tag starting at `text[0]`, or 0 when no tag starts there.
  static size_t TagLength(std::string_view text);
  // The text without its markup.
  static std::string Strip(std::string_view text);
  // A colour from "#RRGGBB", "#RRGGBBAA" or a basic name (red, green, blue, white, black,
  // yellow, orange, grey); false when it is none of these.
  static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace engine
