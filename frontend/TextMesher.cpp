/*
 * Turns lines of laid-out text into textured quads, one or two per visible glyph, and hands them
 * to the batch. DrawText goes through the text line by line with a shared byte position, unit
 * count and StyleState, so the lines must come in text order. Each line is walked twice: once on
 * copies to sum its width for alignment, then for real to emit quads and move the shared position
 * on. Walk decodes characters and feeds tags to StyleState, which the glyph callbacks read for
 * size, colour, bold and italic.
 */
#include "frontend/TextMesher.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <span>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Matrix4x4.h"
#include "engine/storage/TextEncoding.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "frontend/GlyphAtlas.h"
#include "frontend/QuadBatch.h"

namespace frontend {

namespace {

using engine::Color;
using engine::TextAnchor;

// The style in force at a point of the text: stacks of fixed depth (deeper tags reuse the top).
struct StyleState {
  // Slot 0 holds the base style, which leaves seven slots for nested tags of each kind.
  static constexpr int kDepth = 8;
  Color colors[kDepth];
  int sizes[kDepth];
  int colorTop = 0, sizeTop = 0;
  int bold = 0, italic = 0;

  void Apply(std::string_view tag) {
    bool closing = tag.size() > 1 && tag[1] == '/';
    // Cuts off the brackets and slash: `<b>` keeps 3 - 2 = 1 character from index 1, `</b>` keeps
    // 4 - 3 = 1 from index 2.
    std::string_view body = tag.substr(closing ? 2 : 1, tag.size() - (closing ? 3 : 2));
    size_t eq = body.find('=');
    std::string_view name = body.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
    if (name == "color") {
      if (closing) {
        if (colorTop > 0) --colorTop;
      } else if (Color c; engine::RichText::ParseColor(value, c)) {
        if (colorTop + 1 < kDepth) ++colorTop;
        // Tag colours are scaled by the base alpha, so faded text stays faded: base 0.5 and tag
        // alpha 1 give 0.5.
        colors[colorTop] = Color(c.r, c.g, c.b, c.a * colors[0].a);
      }
    } else if (name == "size") {
      if (closing) {
        if (sizeTop > 0) --sizeTop;
      } else {
        // Stays 0 when the value doesn't start with a number; pixelSize then falls back to the
        // style's font size.
        int n = 0;
        std::from_chars(value.data(), value.data() + value.size(), n);
        if (sizeTop + 1 < kDepth) ++sizeTop;
        sizes[sizeTop] = n;
      }
    } else if (name == "b") {
      bold += closing ? (bold > 0 ? -1 : 0) : 1;
    } else if (name == "i") {
      italic += closing ? (italic > 0 ? -1 : 0) : 1;
    }
  }
};

// Walks the characters of [begin, end) (16-bit unit indexes) from byte `pos`, applying tags to
// `state` and calling `glyph(codepoint, state)` for every shown character.
template <class F>
size_t Walk(std::string_view text, size_t pos, int& unit, int endUnit, bool rich, StyleState& state, F&& glyph) {
  while (pos < text.size() && unit < endUnit) {
    if (rich && text[pos] == '<') {
      if (size_t len = engine::RichText::TagLength(text.substr(pos)); len > 0) {
        state.Apply(text.substr(pos, len));
        pos += len;
        // Hidden tags still count, since line starts index the text with its tags in it.
        unit += static_cast<int>(len);
        continue;
      }
    }
    char32_t cp = engine::TextEncoding::NextCodePoint(text, pos);
    // Code points from U+10000 up take a surrogate pair in UTF-16, hence two units.
    unit += cp >= 0x10000 ? 2 : 1;
    if (cp == '\n' || cp == '\r') continue;
    glyph(cp, state);
  }
  return pos;
}

}  // namespace

void DrawText(std::string_view text, std::span<const engine::TextLine> lines, const engine::Rect& rect,
              const TextStyle& style, const engine::Matrix4x4& toWorld, GlyphAtlas& atlas, QuadBatch& batch) {
  if (text.empty() || lines.empty() || !atlas.loaded()) return;
  const float ppu = style.pixelsPerUnit > 0 ? style.pixelsPerUnit : 1;
  auto pixelSize = [&](const StyleState& s) {
    int units = s.sizes[s.sizeTop] > 0 ? s.sizes[s.sizeTop] : style.fontSize;
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(units) * ppu)));
  };

  const float lineHeight = engine::Font::Default().LineHeight(style.fontSize);
  const int basePixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(style.fontSize) * ppu)));
  const float ascender = atlas.Ascender(basePixels) / ppu;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // Relies on the enum's values running row by row: 5 gives row 1 and column 2, middle right.
  int row = static_cast<int>(style.alignment) / 3;  // upper, middle, lower
  int column = static_cast<int>(style.alignment) % 3;
  float top = rect.y + rect.height;
  // y grows upwards: with y 0, height 100 and a block 40 high, middle text starts at 70 and lower
  // text at 40.
  if (row == 1) top = rect.y + rect.height / 2 + blockHeight / 2;
  if (row == 2) top = rect.y + blockHeight;

  batch.SetTexture(atlas.texture(), QuadBatch::Mode::Glyph);
  StyleState state{};
  state.colors[0] = style.color;
  state.sizes[0] = 0;
  size_t pos = 0;
  int unit = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    int endUnit = i + 1 < lines.size() ? lines[i + 1].startCharIdx : 1 << 30;
    // Measure the line with a copy of the style, then draw it.
    StyleState measureState = state;
    int measureUnit = unit;
    float width = 0;
    Walk(text, pos, measureUnit, endUnit, style.richText, measureState,
         [&](char32_t cp, const StyleState& s) { width += atlas.Get(cp, pixelSize(s)).advance / ppu; });
    float x = rect.x;
    if (column == 1) x = rect.x + (rect.width - width) / 2;
    if (column == 2) x = rect.x + rect.width - width;
    float baseline = top - ascender - lineHeight * static_cast<float>(i);
    // Walks the live state, so a tag opened on this line still holds on the next.
    pos = Walk(text, pos, unit, endUnit, style.richText, state, [&](char32_t cp, const StyleState& s) {
      const GlyphAtlas::Glyph& g = atlas.Get(cp, pixelSize(s));
      if (g.width > 0) {
        float x0 = x + g.left / ppu, y1 = baseline + g.top / ppu;
        float x1 = x0 + g.width / ppu, y0 = y1 - g.height / ppu;
        float slant = s.italic > 0 ? (y1 - y0) * 0.2f : 0;
        Color c = style.oneColor ? style.color : s.colors[s.colorTop];
        int passes = s.bold > 0 ? 2 : 1;
        for (int p = 0; p < passes; ++p) {
          // Bold draws the glyph again, shifted by 4% of its height but at least one pixel: 50
          // pixels high gives 2.
          float dx = static_cast<float>(p) * std::max(1.0f, g.height * 0.04f) / ppu;
          engine::Vector3 corners[4] = {
              toWorld.MultiplyPoint3x4({x0 + dx, y0, 0}), toWorld.MultiplyPoint3x4({x0 + dx + slant, y1, 0}),
              toWorld.MultiplyPoint3x4({x1 + dx + slant, y1, 0}), toWorld.MultiplyPoint3x4({x1 + dx, y0, 0})};
          batch.Quad(corners, g.u0, g.v0, g.u1, g.v1, c);
        }
      }
      // Stands outside the width test, so glyphs that draw nothing still move the pen.
      x += g.advance / ppu;
    });
  }
}

}  // namespace frontend
