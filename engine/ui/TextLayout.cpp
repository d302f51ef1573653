/*
 * Walks the UTF-8 string once, gathering the current line's glyphs with their advances and 16-bit
 * indices. A line feed, or a glyph that would overrun the width, closes the line. What remains at
 * the end becomes the last line, so empty text still gives one line.
 */
#include "engine/ui/TextLayout.h"

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/storage/TextEncoding.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

namespace engine {

namespace {

struct Glyph {
  int index;  // 16-bit unit index
  float advance;
  bool space;
};

}  // namespace

std::vector<TextLine> LayoutText(std::string_view text, const TextLayoutSettings& s, Font& font) {
  std::vector<TextLine> lines;
  std::vector<Glyph> line;  // glyphs of the current line
  int lineStart = 0;
  int units = 0;
  auto width = [&](size_t from) {
    float w = 0;
    for (size_t k = from; k < line.size(); ++k) w += line[k].advance;
    return w;
  };
  auto endLine = [&](int nextStart) {
    lines.push_back({lineStart, width(0)});
    line.clear();
    lineStart = nextStart;
  };

  for (size_t i = 0; i < text.size();) {
    if (s.richText && text[i] == '<') {
      if (size_t tag = RichText::TagLength(text.substr(i)); tag > 0) {
        // One zero-width glyph per byte of the tag, so the indices of the text after it count the
        // markup.
        for (size_t k = 0; k < tag; ++k) line.push_back({units++, 0, false});
        i += tag;
        continue;
      }
    }
    char32_t cp = TextEncoding::NextCodePoint(text, i);
    int index = units;
    units += cp >= 0x10000 ? 2 : 1;
    if (cp == '\n') {
      endLine(units);
      continue;
    }
    float adv = font.Advance(cp, s.fontSize);
    bool space = cp == ' ';
    // A space never starts a new line; it stays at the end of the full one and counts in its
    // width.
    if (s.wrap && s.width > 0 && !space && !line.empty() && width(0) + adv > s.width) {
      // Break after the last space of the line, else before this character.
      size_t cut = line.size();
      for (size_t k = line.size(); k-- > 0;)
        if (line[k].space) {
          cut = k + 1;
          break;
        }
      // With advances of 10 and a width of 45, "ab cd" overflows at 'd': cut is 3, "ab " is closed
      // and 'c' opens the next line at index 3. When the last glyph is itself a space, rest is
      // empty and the next line starts at the current character.
      if (cut < line.size() || line.back().space) {
        std::vector<Glyph> rest(line.begin() + static_cast<std::ptrdiff_t>(cut), line.end());
        line.resize(cut);
        endLine(rest.empty() ? index : rest.front().index);
        line = std::move(rest);
      } else {
        endLine(index);
      }
    }
    line.push_back({index, adv, space});
  }
  lines.push_back({lineStart, width(0)});
  return lines;
}

}  // namespace engine
