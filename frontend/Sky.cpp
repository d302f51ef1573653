#include "frontend/Sky.h"

#include "engine/core/GameObject.h"  // IWYU pragma: keep (defines the component lookups)
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "frontend/Gl.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "frontend/RenderStats.h"
#include "frontend/ShaderProgram.h"

namespace frontend {

namespace {

using engine::Color;

// Fog begins this far from the camera (metres) and thickens with the square of the distance
// beyond: about a fifth of the sky colour at 130 m, two thirds at 250 m.
const char* kShared = R"(
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
vec3 skyColor(vec3 d) {
  if (d.y >= 0.0) return mix(uSkyHorizon, uSkyZenith, smoothstep(0.0, 0.6, d.y));
  return mix(uSkyHorizon, uSkyGround, smoothstep(0.0, 0.25, -d.y));
}
vec3 fogged(vec3 rgb, vec3 d, float distance) {
  float x = max(distance - 30.0, 0.0) / 220.0;
  return mix(rgb, skyColor(d), 1.0 - exp(-x * x));
}
)";

// One triangle over the whole screen, at the far plane; the view direction of each corner
// comes from the camera's axes scaled to the view's half extents at distance 1.
const char* kVertex = R"(
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vDir = uForward + p.x * uRight + p.y * uUp;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kFragment = R"(
in vec3 vDir;
out vec4 fragColor;
void main() { fragColor = vec4(skyColor(normalize(vDir)), 0.0); }
)";

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

}  // namespace

void Sky::Uniforms::Find(const ShaderProgram& program) {
  zenith = program.Uniform("uSkyZenith");
  horizon = program.Uniform("uSkyHorizon");
  ground = program.Uniform("uSkyGround");
}

Sky::Sky(const char* header, RenderStats& stats) : _program("sky", header, kVertex, kFragment, kShared), _stats(stats) {
  _colors.Find(_program);
  _uForward = _program.Uniform("uForward");
  _uRight = _program.Uniform("uRight");
  _uUp = _program.Uniform("uUp");
  // The core profile draws only with a vertex array bound, even one without attributes.
  glGenVertexArrays(1, &_vao);
  ++stats.objectsCreated;
  SetBackground(Color::black());
}

Sky::~Sky() { glDeleteVertexArrays(1, &_vao); }

const char* Sky::glsl() { return kShared; }

void Sky::SetBackground(Color background) {
  _zenith = {background.r, background.g, background.b, 1};
  _horizon = Mix(_zenith, {1.0f, 0.97f, 0.9f, 1}, 0.55f);
  _ground = Mix(Mix(_horizon, _zenith, 0.5f), {0.3f, 0.32f, 0.34f, 1}, 0.15f);
}

void Sky::Apply(const Uniforms& u) const {
  glUniform3f(u.zenith, _zenith.r, _zenith.g, _zenith.b);
  glUniform3f(u.horizon, _horizon.r, _horizon.g, _horizon.b);
  glUniform3f(u.ground, _ground.r, _ground.g, _ground.b);
}

void Sky::Draw(const engine::Camera& camera) {
  if (!_program.valid()) return;
  const engine::Transform& t = *camera.transform();
  float up = std::tan(camera.verticalFieldOfView() * 3.14159265f / 360.0f), right = up * camera.aspect();
  engine::Vector3 f = t.forward(), r = t.right() * right, u = t.up() * up;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  _program.Use();
  Apply(_colors);
  glUniform3f(_uForward, f.x, f.y, f.z);
  glUniform3f(_uRight, r.x, r.y, r.z);
  glUniform3f(_uUp, u.x, u.y, u.z);
  glBindVertexArray(_vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++_stats.drawCalls;
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace frontend
