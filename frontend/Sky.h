#pragma once
#include "engine/math/Color.h"
#include "frontend/RenderStats.h"
#include "frontend/ShaderProgram.h"

namespace engine {
class Camera;
}

namespace frontend {

// The sky behind the scene and the air between the camera and what it sees, both made from
// the camera's background colour: the background colour overhead, paler and warmer toward
// the horizon, a little darker below it. Far surfaces fade into the sky colour of their
// direction (distance fog), so the scene has no hard far edge.
//
// Programs that fog their fragments compile with glsl() as their shared part, find their
// locations with Uniforms::Find and receive the colours with Apply.
class Sky {
 public:
  struct Uniforms {
    int zenith = -1, horizon = -1, ground = -1;
    void Find(const ShaderProgram& program);
  };

  Sky(const char* glslHeader, RenderStats& stats);
  ~Sky();
  Sky(const Sky&) = delete;
  Sky& operator=(const Sky&) = delete;

  // GLSL: `vec3 skyColor(vec3 direction)` and `vec3 fogged(vec3 rgb, vec3 direction,
  // float distance)`, over the uniforms uSkyZenith, uSkyHorizon and uSkyGround.
  static const char* glsl();

  // The colours of this frame's sky, from the camera's background colour.
  void SetBackground(engine::Color background);
  void Apply(const Uniforms& u) const;
  // Fills the bound framebuffer with the sky as `camera` sees it (no depth written), alpha 0
  // (the shadows' channel, see SceneDrawer).
  void Draw(const engine::Camera& camera);

  engine::Color zenith() const { return _zenith; }
  engine::Color horizon() const { return _horizon; }

 private:
  ShaderProgram _program;
  RenderStats& _stats;
  Uniforms _colors;
  int _uForward = -1, _uRight = -1, _uUp = -1;
  unsigned _vao = 0;
  engine::Color _zenith, _horizon, _ground;
};

}  // namespace frontend
