/*
 * Measures text by asking FreeType for glyph advances and line heights, or by fixed ratios of the
 * pixel size when no face is open. The constructor settles which of the two applies for the
 * object's whole life.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include <cstdint>
#include <string>
#include FT_FREETYPE_H

#include <cstdlib>

#include "engine/core/PlatformLog.h"

namespace engine {

Font::Font(const std::string& path) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    PlatformLog::Warning("FreeType could not start; text uses fixed metrics");
    return;
  }
  _library = lib;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
    PlatformLog::Warning("Font '" + path + "' could not be read; text uses fixed metrics");
    return;
  }
  _face = face;
}

// The face goes before the library, because FT_Done_FreeType also destroys faces still open in it.
Font::~Font() {
  if (_face) FT_Done_Face(static_cast<FT_Face>(_face));
  if (_library) FT_Done_FreeType(static_cast<FT_Library>(_library));
}

std::string Font::DefaultPath() {
  const char* env = std::getenv("THUDDER_FONT");
  return env && *env ? env : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

Font& Font::Default() {
  static Font font(DefaultPath());
  return font;
}

float Font::Advance(char32_t cp, int pixelSize) {
  if (!_face) return 0.6f * static_cast<float>(pixelSize);
  // The size fills the low 16 bits and the code point sits above it: 'A' (65) at 32 px gives 65 *
  // 65536 + 32 = 4259872.
  uint64_t key = (static_cast<uint64_t>(cp) << 16) | static_cast<uint16_t>(pixelSize);
  if (auto it = _advances.find(key); it != _advances.end()) return it->second;
  auto face = static_cast<FT_Face>(_face);
  float adv = 0.6f * static_cast<float>(pixelSize);
  // The advance comes in 1/64 pixel, so 640 means 10 px. When either call fails, the 0.6 estimate
  // stays and is cached like a real advance.
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0 &&
      FT_Load_Char(face, cp, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) == 0)
    adv = static_cast<float>(face->glyph->advance.x) / 64.0f;
  _advances.emplace(key, adv);
  return adv;
}

float Font::LineHeight(int pixelSize) {
  if (!_face) return 1.2f * static_cast<float>(pixelSize);
  auto face = static_cast<FT_Face>(_face);
  // Both face values are in font design units, so no pixel size has to be set first.
  return static_cast<float>(face->height) / static_cast<float>(face->units_per_EM) * static_cast<float>(pixelSize);
}

}  // namespace engine
