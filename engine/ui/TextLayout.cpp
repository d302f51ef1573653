#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

namespace engine {

namespace {

// Decodes one UTF-8 sequence; invalid bytes read as U+FFFD one byte at a time.
char32_t Decode(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + static_cast<size_t>(n) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = n == 1 ? c : c & (0x7F >> n);
  for (int k = 1; k < n; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((cc >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += static_cast<size_t>(n);
  return cp;
}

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
        for (size_t k = 0; k < tag; ++k) line.push_back({units++, 0, false});
        i += tag;
        continue;
      }
    }
    char32_t cp = Decode(text, i);
    int index = units;
    units += cp >= 0x10000 ? 2 : 1;
    if (cp == '\n') {
      endLine(units);
      continue;
    }
    float adv = font.Advance(cp, s.fontSize);
    bool space = cp == ' ';
    if (s.wrap && s.width > 0 && !space && !line.empty() && width(0) + adv > s.width) {
      // Break after the last space of the line, else before this character.
      size_t cut = line.size();
      for (size_t k = line.size(); k-- > 0;)
        if (line[k].space) {
          cut = k + 1;
          break;
        }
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
