#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "frontend/RenderStats.h"
#include "frontend/ShaderProgram.h"

namespace engine {
struct Matrix4x4;
}

namespace frontend {

// Textured, coloured quads drawn in as few calls as the texture changes allow: canvas images
// and glyphs, particles, lines and world texts. Quads collect in a CPU buffer (grown once,
// then reused) and go to one streaming vertex buffer at Flush; a change of texture, mode or
// matrix flushes first.
//
// Modes: Texture samples RGBA; Glyph takes coverage from the red channel (the glyph atlas);
// Radial draws the image's circle (its rectangle's aspect from `size`) filled clockwise from
// the top up to `fill`.
class QuadBatch {
 public:
  enum class Mode { Texture = 0, Glyph = 1, Radial = 2 };
  struct Vertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
  };

  QuadBatch(const char* glslHeader, RenderStats& stats);
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  // Starts a pass with a matrix from the quads' space to clip space.
  void Begin(const engine::Matrix4x4& toClip);
  void SetTexture(unsigned texture, Mode mode = Mode::Texture);
  // Radial mode's figures; flushes when they change.
  void SetRadial(engine::Vector2 size, float fill);
  // Corners in order bottom-left, top-left, top-right, bottom-right; uv (u0, v0) is the
  // top-left corner of the picture and (u1, v1) the bottom-right.
  void Quad(const engine::Vector3 corners[4], float u0, float v0, float u1, float v1, engine::Color color);
  void Flush();

 private:
  static constexpr int kMaxQuads = 8192;
  ShaderProgram _program;
  int _uMatrix = -1, _uMode = -1, _uTex = -1, _uSize = -1, _uFill = -1;
  unsigned _vao = 0, _vbo = 0, _ibo = 0;
  RenderStats& _stats;
  std::vector<Vertex> _vertices;
  unsigned _texture = 0;
  Mode _mode = Mode::Texture;
  engine::Vector2 _size{1, 1};
  float _fill = 1;
};

}  // namespace frontend
