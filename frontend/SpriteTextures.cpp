/*
 * Computes four small pictures from distance formulas, uploads them as textures and hands them out
 * by name. Render samples a shape function at each pixel centre, turning its distance into alpha
 * and its shade into grey. The constructor and destructor need a current GL context.
 */
#include "frontend/SpriteTextures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include "frontend/Gl.h"

#include "engine/core/PlatformLog.h"
#include "frontend/RenderStats.h"

namespace frontend {

namespace {

constexpr int kSize = 64;

// A shape as a signed distance (negative inside, in pixels) and a shade (0..1) at a point
// given in pixels from the centre, y up.
struct Shape {
  float distance;
  float shade;
};

// Outside, this is the distance to the nearest edge or corner; inside, minus the distance to the
// nearest edge. For half sizes 9 and 16, the point (12, 20) gives hypot(3, 4) = 5 and the centre
// gives -9.
float Box(float x, float y, float halfW, float halfH) {
  float dx = std::fabs(x) - halfW, dy = std::fabs(y) - halfH;
  float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
  return outside + std::min(std::max(dx, dy), 0.0f);
}

Shape Circle(float x, float y) { return {std::hypot(x, y) - 30, 1}; }

Shape Coin(float x, float y) {
  float r = std::hypot(x, y);
  // Along the diagonal at r = 25 this runs from about 0.99 at the top left to 0.85 at the bottom
  // right.
  float light = 0.92f + 0.08f * (-x + y) / 42;
  float shade = r > 25 ? 0.78f : (r > 20 && r < 23 ? 0.8f : light);
  return {r - 30, shade};
}

// The larger of two distances intersects shapes, the smaller joins them. The head's half width
// shrinks from 28 at y = 2 by one per pixel upward, and 0.7071 turns the horizontal gap to that
// 45° edge into a perpendicular one.
Shape Arrow(float x, float y) {
  // A head (the triangle above y = 2) on a shaft.
  float head = std::max((std::fabs(x) - (28 - (y - 2))) * 0.7071f, 2 - y);
  // Cuts off the tip, which would otherwise reach y = 30.
  head = std::max(head, y - 28);
  // Spans y from -29 to 3, overlapping the head by a pixel so that no seam shows.
  float shaft = Box(x, y + 13, 9, 16);
  return {std::min(head, shaft), 1};
}

Shape Tap(float x, float y) {
  float r = std::hypot(x, y);
  // The ring covers radii 22 to 28, leaving a clear gap around the dot.
  float dot = r - 12, ring = std::fabs(r - 25) - 3;
  return {std::min(dot, ring), 1};
}

unsigned Render(Shape (*shape)(float, float), RenderStats& stats) {
  uint8_t pixels[kSize * kSize * 4];
  for (int row = 0; row < kSize; ++row)
    for (int col = 0; col < kSize; ++col) {
      // Row 0 is the top of the picture.
      float x = static_cast<float>(col) + 0.5f - kSize / 2.0f, y = kSize / 2.0f - static_cast<float>(row) - 0.5f;
      Shape s = shape(x, y);
      // Alpha falls from 1 half a pixel inside the edge to 0 half a pixel outside, with 0.5 on it.
      float coverage = std::clamp(0.5f - s.distance, 0.0f, 1.0f);
      uint8_t* p = pixels + static_cast<ptrdiff_t>((row * kSize + col) * 4);
      p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(s.shade * 255));
      p[3] = static_cast<uint8_t>(std::lround(coverage * 255));
    }
  GLuint t = 0;
  glGenTextures(1, &t);
  ++stats.objectsCreated;
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // GL's default minifying filter expects mipmaps, which this texture lacks.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

SpriteTextures::SpriteTextures(RenderStats& stats) {
  _sprites = {{"Circle", Render(Circle, stats)},
              {"Coin", Render(Coin, stats)},
              {"Arrow", Render(Arrow, stats)},
              {"Tap", Render(Tap, stats)}};
}

SpriteTextures::~SpriteTextures() {
  for (const Sprite& s : _sprites) glDeleteTextures(1, &s.texture);
}

unsigned SpriteTextures::Find(std::string_view name) {
  if (name.empty()) return 0;
  for (const Sprite& s : _sprites)
    if (name == s.name) return s.texture;
  // Remembering the name keeps later lookups of it silent.
  if (std::find(_unknown.begin(), _unknown.end(), name) == _unknown.end()) {
    _unknown.emplace_back(name);
    engine::PlatformLog::Warning(
        "Image sprite '" + std::string(name) +
        "' is not one the frontend draws (Circle, Coin, Arrow, Tap): drawn as a plain rectangle");
  }
  return 0;
}

}  // namespace frontend
