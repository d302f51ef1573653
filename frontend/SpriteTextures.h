#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "frontend/RenderStats.h"

namespace frontend {

// The sprites an image may name, drawn by the frontend itself (the content ships no
// pictures): white shapes with smooth edges that the image's colour tints.
//   "Circle"  a filled disc
//   "Coin"    a disc with a rim and an inner ring, lit from the top left
//   "Arrow"   an arrow pointing up
//   "Tap"     a fingertip dot inside a ring (a touch prompt)
// Made once, when the frontend opens. An image naming another sprite is drawn as a plain
// rectangle of its colour, and the log says so once per name.
class SpriteTextures {
 public:
  explicit SpriteTextures(RenderStats& stats);
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // The texture of the sprite `name`; 0 for none (the empty name) or an unknown one.
  unsigned Find(std::string_view name);

 private:
  struct Sprite {
    const char* name;
    unsigned texture;
  };
  std::vector<Sprite> _sprites;
  std::vector<std::string> _unknown;  // names already reported
};

}  // namespace frontend
