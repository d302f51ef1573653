/*
 * Rasterises characters with FreeType on demand and packs them into one texture, left to right in
 * rows that follow each other downward. Get answers from a map and calls Render on a miss, storing
 * the result whether or not Render succeeded. The pen position, the row height and FreeType's
 * current pixel size carry over from one Render to the next. A GL context must be current in the
 * constructor, in the destructor and whenever a new glyph may be rendered.
 */
#include "frontend/GlyphAtlas.h"

#include <ft2build.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include "frontend/Gl.h"
#include "frontend/RenderStats.h"
#include FT_FREETYPE_H

#include <vector>

#include "engine/core/PlatformLog.h"

namespace frontend {

GlyphAtlas::GlyphAtlas(const std::string& fontPath, RenderStats& stats) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) == 0) {
    _library = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, fontPath.c_str(), 0, &face) == 0) _face = face;
  }
  if (!_face) engine::PlatformLog::Warning("Font '" + fontPath + "' could not be read; texts are not drawn");
  glGenTextures(1, &_texture);
  ++stats.objectsCreated;
  glBindTexture(GL_TEXTURE_2D, _texture);
  // Render leaves one texel between glyphs; starting from zeros makes those gaps empty, so linear
  // filtering at a glyph's edge picks up no stray coverage.
  std::vector<uint8_t> zero(static_cast<size_t>(kSize) * kSize, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  _glyphs.reserve(512);
}

GlyphAtlas::~GlyphAtlas() {
  glDeleteTextures(1, &_texture);
  // The face belongs to the library, so it goes first.
  if (_face) FT_Done_Face(static_cast<FT_Face>(_face));
  if (_library) FT_Done_FreeType(static_cast<FT_Library>(_library));
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t cp, int pixelSize) {
  // The code point sits above the low 16 bits, which hold the size: 'A' (0x41) at 32 pixels gives
  // 0x410020.
  uint64_t key = (static_cast<uint64_t>(cp) << 16) | static_cast<uint16_t>(pixelSize);
  if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
  // A glyph that could not be loaded is cached as all zeros and not tried again. One that found no
  // room keeps its advance, so the text around it stays spaced. The returned reference survives
  // later insertions, since unordered_map does not move its elements.
  Glyph g;
  Render(cp, pixelSize, g);
  return _glyphs.emplace(key, g).first->second;
}

float GlyphAtlas::Ascender(int pixelSize) {
  if (auto it = _ascenders.find(pixelSize); it != _ascenders.end()) return it->second;
  // An estimate for when no font was loaded. Otherwise the font's own units are scaled: an
  // ascender of 800 in a 1000-unit em at 50 pixels gives 40.
  float a = 0.8f * static_cast<float>(pixelSize);
  if (auto face = static_cast<FT_Face>(_face)) a = static_cast<float>(face->ascender) / face->units_per_EM * pixelSize;
  _ascenders.emplace(pixelSize, a);
  return a;
}

bool GlyphAtlas::Render(char32_t cp, int pixelSize, Glyph& out) {
  auto face = static_cast<FT_Face>(_face);
  if (!face || pixelSize <= 0) return false;
  if (_currentSize != pixelSize) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    _currentSize = pixelSize;
  }
  if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  // FreeType gives the advance in 64ths of a pixel: 640 means 10 pixels.
  out.advance = static_cast<float>(slot->advance.x) / 64.0f;
  out.left = static_cast<float>(slot->bitmap_left);
  out.top = static_cast<float>(slot->bitmap_top);
  int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  if (w == 0 || h == 0) return true;  // a space: an advance and no picture
  // Starts a new row when the glyph and its gap would cross the right edge: at pen 2000 a glyph 60
  // wide needs 2061, over 2048. The row's tallest glyph decides how far down the next one begins.
  if (_penX + w + 1 > kSize) {
    _penX = 1;
    _penY += _rowHeight + 1;
    _rowHeight = 0;
  }
  if (_penY + h + 1 > kSize) {
    if (!_warnedFull) engine::PlatformLog::Warning("The glyph atlas is full; new glyphs are not drawn");
    _warnedFull = true;
    return false;
  }
  glBindTexture(GL_TEXTURE_2D, _texture);
  // GL assumes rows start on 4-byte boundaries by default; a glyph 7 texels wide has 7-byte rows
  // and would come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The pitch is the byte distance between rows. When it differs from the width, the rows are
  // first copied next to each other, as the upload expects.
  if (bm.pitch == w) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, _penX, _penY, w, h, GL_RED, GL_UNSIGNED_BYTE, bm.buffer);
  } else {
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        rows[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = bm.buffer[y * bm.pitch + x];
    glTexSubImage2D(GL_TEXTURE_2D, 0, _penX, _penY, w, h, GL_RED, GL_UNSIGNED_BYTE, rows.data());
  }
  out.width = static_cast<float>(w);
  out.height = static_cast<float>(h);
  out.u0 = static_cast<float>(_penX) / kSize;
  out.v0 = static_cast<float>(_penY) / kSize;
  out.u1 = static_cast<float>(_penX + w) / kSize;
  out.v1 = static_cast<float>(_penY + h) / kSize;
  _penX += w + 1;
  if (h > _rowHeight) _rowHeight = h;
  return true;
}

}  // namespace frontend
