#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "frontend/RenderStats.h"

namespace frontend {

// Glyphs of the game's font rendered by FreeType into one single-channel GL texture. A glyph
// is rendered the first time a (code point, pixel size) pair is asked for and kept for the
// run; steady frames only look glyphs up. When the atlas is full, further new glyphs are
// drawn as nothing (one warning says so).
class GlyphAtlas {
 public:
  struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 is the top row
    float width = 0, height = 0;           // bitmap size in pixels
    float left = 0, top = 0;               // from the pen position to the bitmap's top-left
    float advance = 0;
  };

  GlyphAtlas(const std::string& fontPath, RenderStats& stats);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  unsigned texture() const { return _texture; }
  bool loaded() const { return _face != nullptr; }
  const Glyph& Get(char32_t codepoint, int pixelSize);
  // Distance from the baseline up to the top of the tallest glyphs, in pixels.
  float Ascender(int pixelSize);

 private:
  static constexpr int kSize = 2048;
  bool Render(char32_t codepoint, int pixelSize, Glyph& out);

  void* _library = nullptr;
  void* _face = nullptr;
  unsigned _texture = 0;
  int _penX = 1, _penY = 1, _rowHeight = 0;
  bool _warnedFull = false;
  int _currentSize = 0;
  std::unordered_map<uint64_t, Glyph> _glyphs;
  std::unordered_map<int, float> _ascenders;
};

}  // namespace frontend
