/*
 * Gathers quads in _vertices and turns them into indexed GL draws. Begin sets the matrix for a
 * pass, SetTexture and SetRadial set the state for the quads that follow, Quad appends four
 * vertices, and Flush uploads and draws what is pending. State changes flush first, because Flush
 * reads the members as they stand when it runs. Blending, depth and colour masks are left to the
 * caller, who must call Flush before changing them and at the end of a pass.
 */
#include "frontend/QuadBatch.h"

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "frontend/Gl.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Matrix4x4.h"
#include "frontend/RenderStats.h"

namespace frontend {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

// The numbers 1 and 2 must match Mode::Glyph and Mode::Radial, since Flush sends the enum's value.
// The circle's edge fades over one unit of uSize: at 20 by 10 the radius is 5, so a point 4.5 from
// the centre keeps half its alpha.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uMode;
uniform vec2 uSize;
uniform float uFill;
out vec4 fragColor;
void main() {
  if (uMode == 1) {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r);
    return;
  }
  vec4 c = texture(uTex, vUv) * vColor;
  if (uMode == 2) {
    // A circle of the rectangle's shorter side, filled clockwise from the top.
    vec2 p = (vUv - 0.5) * uSize;
    float r = 0.5 * min(uSize.x, uSize.y);
    float d = length(p);
    float edge = clamp(r - d, 0.0, 1.0);
    float angle = atan(p.x, -p.y) / 6.2831853 + 0.5;
    if (angle > uFill) edge = 0.0;
    c.a *= edge;
  }
  fragColor = c;
}
)";

}  // namespace

QuadBatch::QuadBatch(const char* glslHeader, RenderStats& stats)
    : _program("quads", glslHeader, kVertex, kFragment), _stats(stats) {
  _uMatrix = _program.Uniform("uMatrix");
  _uMode = _program.Uniform("uMode");
  _uTex = _program.Uniform("uTex");
  _uSize = _program.Uniform("uSize");
  _uFill = _program.Uniform("uFill");
  _vertices.reserve(1024);

  // Every quad uses the same pattern, so the indices are uploaded once: quad 1 gives 4, 5, 6, 4,
  // 6, 7. The highest index is 8192 * 4 - 1 = 32767; above 16384 quads uint16_t would wrap.
  std::vector<uint16_t> indices(size_t{kMaxQuads} * 6);
  for (int q = 0; q < kMaxQuads; ++q) {
    uint16_t b = static_cast<uint16_t>(q * 4);
    uint16_t* i = &indices[static_cast<size_t>(q) * 6];
    i[0] = b;
    i[1] = static_cast<uint16_t>(b + 1);
    i[2] = static_cast<uint16_t>(b + 2);
    i[3] = b;
    i[4] = static_cast<uint16_t>(b + 2);
    i[5] = static_cast<uint16_t>(b + 3);
  }
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vbo);
  glGenBuffers(1, &_ibo);
  _stats.objectsCreated += 3;
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  glBufferData(GL_ARRAY_BUFFER, size_t{kMaxQuads} * 4 * sizeof(Vertex), nullptr, GL_STREAM_DRAW);
  // The vertex array records this binding, so it must be bound here, and Flush gets the indices by
  // binding _vao alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
  glDeleteBuffers(1, &_vbo);
  glDeleteBuffers(1, &_ibo);
  glDeleteVertexArrays(1, &_vao);
}

void QuadBatch::Begin(const engine::Matrix4x4& toClip) {
  // Pending quads belong to the previous matrix, which lives only in the program's uniform, so
  // they must be drawn before it is overwritten.
  Flush();
  _program.Use();
  // Our matrices are stored by rows; GL reads columns.
  engine::Matrix4x4 columns = toClip.transpose();
  glUniformMatrix4fv(_uMatrix, 1, GL_FALSE, &columns.m[0][0]);
  glUniform1i(_uTex, 0);
}

void QuadBatch::SetTexture(unsigned texture, Mode mode) {
  if (texture == _texture && mode == _mode) return;
  Flush();
  _texture = texture;
  _mode = mode;
}

void QuadBatch::SetRadial(engine::Vector2 size, float fill) {
  if (size == _size && fill == _fill) return;
  Flush();
  _size = size;
  _fill = fill;
}

void QuadBatch::Quad(const engine::Vector3 c[4], float u0, float v0, float u1, float v1, engine::Color k) {
  // A full batch is drawn early with the same state, so callers may add any number of quads.
  // Colour travels with the vertices and never forces a flush.
  if (_vertices.size() >= size_t{kMaxQuads} * 4) Flush();
  _vertices.push_back({c[0].x, c[0].y, c[0].z, u0, v1, k.r, k.g, k.b, k.a});
  _vertices.push_back({c[1].x, c[1].y, c[1].z, u0, v0, k.r, k.g, k.b, k.a});
  _vertices.push_back({c[2].x, c[2].y, c[2].z, u1, v0, k.r, k.g, k.b, k.a});
  _vertices.push_back({c[3].x, c[3].y, c[3].z, u1, v1, k.r, k.g, k.b, k.a});
}

void QuadBatch::Flush() {
  if (_vertices.empty()) return;
  _program.Use();
  glUniform1i(_uMode, static_cast<int>(_mode));
  glUniform2f(_uSize, _size.x, _size.y);
  glUniform1f(_uFill, _fill);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _texture);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  // Orphan the buffer so the driver need not wait for the previous draw that reads it.
  glBufferData(GL_ARRAY_BUFFER, size_t{kMaxQuads} * 4 * sizeof(Vertex), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data());
  // Four vertices become six indices: 12 pending vertices draw 18 indices, or three quads.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  ++_stats.drawCalls;
  glBindVertexArray(0);
  _vertices.clear();
}

}  // namespace frontend
