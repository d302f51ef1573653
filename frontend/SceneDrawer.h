#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"
#include "frontend/RenderStats.h"
#include "frontend/ShaderProgram.h"
#include "frontend/Sky.h"

namespace engine {
struct Matrix4x4;
class Camera;
class GameObject;
class LineRenderer;
class ParticleSystemRenderer;
class Physics;
class Renderer;
class Runtime;
class WorldText;
}  // namespace engine

namespace frontend {

class GlyphAtlas;
class GpuMeshes;
class GpuTextures;
class QuadBatch;
class TextLineCache;

// Draws the 3D scene through the main camera (Camera::main, which the camera brain drives):
// the sky made from the camera's background colour (Sky), then mesh and skinned-mesh
// renderers lit by the sun, sky and bounce light, fading into the sky with distance, opaque
// ones first; soft shadows on the ground under the bodies; transparent renderers after, back
// to front; then lines, particles and world texts as camera-facing quads, blended over all.
//
// A shadow is a soft dark disc where a ray straight down from a lit opaque renderer (not a
// wide one such as the ground) meets a static box collider facing up and much wider than
// the shadow (a floor), as wide as the renderer and fading as it rises. Overlapping shadows darken the ground once.
//
// The body stays in sight: a renderer whose box meets the line from the eye to the camera
// brain's focus (CameraBrain::focus, the body the cameras follow) is left out, up to 2 m short
// of the focus, so the body's own parts and the ground it lies on still draw. World texts
// (the flag's distance, floating remarks) are moved onto the screen, below its top 42 %
// where the score, the distance readout and the result box are.
//
// A renderer's colour is its "_Color" (property block, else material, else white) with the
// alpha multiplied by its "_Transparency" (1 opaque, lower more transparent). It is drawn
// transparent when that alpha is below 1 or its material has a "_Transparency" property.
// Materials whose shader name contains "Unlit" are not lit. Renderers outside the view
// volume, switched off or on inactive objects are skipped.
class SceneDrawer {
 public:
  // A world text's position moved, along the camera's right and up, just enough that its box
  // (world width and height) lies on the screen, inside a margin and below the HUD's band.
  static engine::Vector3 KeptOnScreen(engine::Vector3 pos, float width, float height, const engine::Camera& camera,
                                      engine::Vector3 right, engine::Vector3 up);
  SceneDrawer(const char* glslHeader, GpuMeshes& meshes, GpuTextures& textures, GlyphAtlas& atlas, TextLineCache& lines,
              QuadBatch& batch, RenderStats& stats);

  // Draws into the bound framebuffer of `width` × `height` pixels; without a camera the
  // screen is cleared to black.
  void Draw(engine::Runtime& runtime, int width, int height);
  int drawnRenderers() const { return _drawn; }

 private:
  struct MeshDraw {
    engine::Renderer* renderer;
    float distance;
  };
  struct Shadow {
    engine::Vector3 point, normal;
    float radius, alpha;
  };
  void AddShadow(const engine::Renderer& r, const engine::Bounds& b);
  // True when the box stands between the eye and the focus.
  bool Hides(const engine::Bounds& b) const;
  void DrawShadows(const engine::Matrix4x4& viewProj);
  void Collect(engine::GameObject* g, const engine::Camera& camera);
  void DrawMeshes(std::vector<MeshDraw>& draws, const engine::Camera& camera, bool opaque);
  void DrawLine(const engine::LineRenderer& line, engine::Vector3 eye);
  void DrawParticles(const engine::ParticleSystemRenderer& r, engine::Vector3 right, engine::Vector3 up);
  void DrawWorldText(const engine::WorldText& t, const engine::Camera& camera, engine::Vector3 right,
                     engine::Vector3 up);

  Sky _sky;
  ShaderProgram _lit;
  Sky::Uniforms _litSky;
  int _uViewProj = -1, _uModel = -1, _uNormal = -1, _uColor = -1, _uLightDir = -1, _uUnlit = -1, _uEye = -1;
  GpuMeshes& _meshes;
  GpuTextures& _textures;
  GlyphAtlas& _atlas;
  TextLineCache& _lines;
  QuadBatch& _batch;
  RenderStats& _stats;
  std::vector<MeshDraw> _opaque, _transparent;
  std::vector<const engine::LineRenderer*> _lineList;
  std::vector<const engine::ParticleSystemRenderer*> _particleList;
  std::vector<const engine::WorldText*> _textList;
  std::vector<Shadow> _shadows;
  engine::Physics* _physics = nullptr;
  engine::Vector3 _eye;
  // The camera brain's focus this frame (see Hides).
  bool _hasFocus = false;
  engine::Vector3 _focusPoint;
  int _drawn = 0;
};

}  // namespace frontend
