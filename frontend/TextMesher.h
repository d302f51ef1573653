#pragma once
#include <span>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine {
struct Matrix4x4;
}

namespace frontend {

class GlyphAtlas;
class QuadBatch;

// How a block of text is set: its size in layout units, alignment in its rectangle, whether
// colour, size, bold and italic tags are read, its base colour, and how many pixels one
// layout unit covers on the screen (glyphs are rendered at that size, so they stay sharp).
struct TextStyle {
  int fontSize = 14;
  engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
  bool richText = true;
  engine::Color color = engine::Color::white();
  float pixelsPerUnit = 1;
  bool oneColor = false;  // every glyph in `color`, colour tags read for nothing else
};

// Turns laid-out text (the engine's line breaks) into glyph quads in the rectangle's local
// space, then through `toWorld` into the batch's space. Line widths for alignment are measured
// with the glyphs actually drawn. Allocates nothing once its glyphs are in the atlas.
void DrawText(std::string_view text, std::span<const engine::TextLine> lines, const engine::Rect& rect,
              const TextStyle& style, const engine::Matrix4x4& toWorld, GlyphAtlas& atlas, QuadBatch& batch);

}  // namespace frontend
