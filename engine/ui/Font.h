#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

// A font face read with FreeType, giving glyph advances and line heights at pixel sizes.
// Without a readable font file it falls back to fixed metrics (0.6 em per glyph) and says so
// once in the log, so layout still works on a bare machine.
class Font {
 public:
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The game's font (DejaVu Sans from the system fonts, or $THUDDER_FONT).
  static Font& Default();
  // The file Default() reads.
  static std::string DefaultPath();

  bool loaded() const { return _face != nullptr; }
  float Advance(char32_t codepoint, int pixelSize);
  float LineHeight(int pixelSize);

 private:
  void* _library = nullptr;
  void* _face = nullptr;
  std::unordered_map<uint64_t, float> _advances;
};

}  // namespace engine
