#include "frontend/SceneDrawer.h"

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "frontend/Gl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/WorldText.h"
#include "frontend/GlyphAtlas.h"
#include "frontend/GpuMeshes.h"
#include "frontend/GpuTextures.h"
#include "frontend/QuadBatch.h"
#include "frontend/RenderStats.h"
#include "frontend/TextLineCache.h"
#include "frontend/TextMesher.h"

namespace frontend {

namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;

const int kColor = engine::Shader::PropertyToID("_Color");
const int kTransparency = engine::Shader::PropertyToID("_Transparency");
// World texts are laid out at this size and scaled to their line height.
constexpr int kWorldTextSize = 32;
constexpr float kWorldTextPixelsPerUnit = 2;
// Shadows: bodies higher than this above the ground cast none; at most this many a frame.
constexpr float kShadowReach = 10;
// Renderers wider than this (metres, half extent) are ground, tables, walls: no shadow.
constexpr float kShadowWidest = 2.5f;
constexpr size_t kMaxShadows = 96;
// Renderers farther from the camera than this cast none: their shadows would be specks.
constexpr float kShadowDistance = 60;
constexpr float kFocusKeep = 2;  // metres before the focus where nothing is left out
// World texts stay below this share of the screen's height: the top holds the score, the
// distance readout and, on the finish screen, the result box.
constexpr float kWorldTextTop = 0.58f;

// Normals get a matrix of their own, because under uneven scaling uModel would tilt them off the
// surface.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormal;
out vec3 vNormal;
out vec3 vWorld;
void main() {
  vNormal = uNormal * aNormal;
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  gl_Position = uViewProj * world;
}
)";

// Sunlight with a soft terminator, sky light from above and warm bounce light from below
// (hemisphere ambient), a rim of sky light on the edges facing away from the camera, then
// the fog of the distance. Unlit materials keep their colour and take only the fog.
const char* kLitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uEye;
uniform float uUnlit;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = uEye - vWorld;
  float distance = length(toEye);
  vec3 v = toEye / max(distance, 1e-4);
  float sun = max(dot(n, -uLightDir) * 0.85 + 0.15, 0.0);
  vec3 sky = mix(uSkyHorizon, uSkyZenith, 0.5) * 0.45 + 0.08;
  vec3 bounce = vec3(0.30, 0.27, 0.22);
  vec3 light = vec3(1.0, 0.95, 0.86) * sun * 0.72 + mix(bounce, sky, 0.5 + 0.5 * n.y);
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.3;
  vec3 lit = uColor.rgb * light + uSkyHorizon * rim;
  vec3 rgb = mix(lit, uColor.rgb, uUnlit);
  fragColor = vec4(fogged(rgb, -v, distance), uColor.a);
}
)";

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color DrawColor(const engine::Renderer& r) {
  Color c = r.ResolveColor(kColor, Color::white());
  c.a *= std::clamp(r.ResolveFloat(kTransparency, 1.0f), 0.0f, 1.0f);
  return c;
}

bool IsUnlit(const engine::Renderer& r) {
  return r.material() && r.material()->shader().find("Unlit") != std::string::npos;
}

// Merely having the transparency property, on the material or in the property block, puts a
// renderer in the blended pass, even at value 1.
bool IsTransparent(const engine::Renderer& r) {
  return DrawColor(r).a < 0.999f || (r.material() && r.material()->HasFloat(kTransparency)) ||
         r.propertyBlock().HasFloat(kTransparency);
}

// The inverse transpose of the upper 3 × 3 part, by columns (what GL reads), for normals.
void NormalMatrix(const Matrix4x4& m, float out[9]) {
  float a = m(0, 0), b = m(0, 1), c = m(0, 2), d = m(1, 0), e = m(1, 1), f = m(1, 2), g = m(2, 0), h = m(2, 1),
        i = m(2, 2);
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  // A model flattened to no volume has determinant 0; s = 0 then gives a zero matrix instead of a
  // division by zero. For a scale of (2, 1, 1) the result is diag(0.5, 1, 1).
  float s = std::fabs(det) > 1e-12f ? 1 / det : 0;
  // Inverse transpose = cofactor matrix / det; stored column by column.
  float cof[3][3] = {{e * i - f * h, -(d * i - f * g), d * h - e * g},
                     {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                     {b * f - c * e, -(a * f - c * d), a * e - b * d}};
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) out[col * 3 + row] = cof[row][col] * s;
}

}  // namespace

// The lit fragment shader uses uSkyHorizon, uSkyZenith and fogged without declaring them, so the
// Sky::glsl() text passed along with it has to supply them.
SceneDrawer::SceneDrawer(const char* header, GpuMeshes& meshes, GpuTextures& textures, GlyphAtlas& atlas,
                         TextLineCache& lines, QuadBatch& batch, RenderStats& stats)
    : _sky(header, stats),
      _lit("lit", header, kLitVertex, kLitFragment, Sky::glsl()),
      _meshes(meshes),
      _textures(textures),
      _atlas(atlas),
      _lines(lines),
      _batch(batch),
      _stats(stats) {
  _uViewProj = _lit.Uniform("uViewProj");
  _uModel = _lit.Uniform("uModel");
  _uNormal = _lit.Uniform("uNormal");
  _uColor = _lit.Uniform("uColor");
  _uLightDir = _lit.Uniform("uLightDir");
  _uUnlit = _lit.Uniform("uUnlit");
  _uEye = _lit.Uniform("uEye");
  _litSky.Find(_lit);
  _shadows.reserve(kMaxShadows);
  _opaque.reserve(256);
  _transparent.reserve(64);
  _lineList.reserve(64);
  _particleList.reserve(32);
  _textList.reserve(32);
}

void SceneDrawer::Collect(engine::GameObject* g, const engine::Camera& camera) {
  if (!g->activeSelf()) return;
  for (auto& owned : g->components()) {
    engine::Component* c = owned.get();
    if (!c->isActiveAndEnabled()) continue;
    if (auto* line = dynamic_cast<engine::LineRenderer*>(c)) {
      if (line->positionCount() >= 2) _lineList.push_back(line);
    } else if (auto* particles = dynamic_cast<engine::ParticleSystemRenderer*>(c)) {
      if (particles->system() && particles->system()->particleCount() > 0) _particleList.push_back(particles);
    } else if (auto* text = dynamic_cast<engine::WorldText*>(c)) {
      if (!text->text().empty()) _textList.push_back(text);
    } else if (auto* r = dynamic_cast<engine::Renderer*>(c)) {
      auto* mesh = dynamic_cast<engine::MeshRenderer*>(r);
      auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(r);
      bool hasMesh = (mesh && mesh->mesh()) || (skinned && skinned->mesh());
      if (!hasMesh) continue;
      engine::Bounds b = r->bounds();
      if (!camera.IsVisible(b) || Hides(b)) continue;
      float d = (b.center - _eye).sqrMagnitude();
      bool transparent = IsTransparent(*r);
      (transparent ? _transparent : _opaque).push_back({r, d});
      if (!transparent && d < kShadowDistance * kShadowDistance) AddShadow(*r, b);
    }
  }
  for (engine::Transform* child : g->transform()->children()) Collect(child->gameObject(), camera);
}

bool SceneDrawer::Hides(const engine::Bounds& b) const {
  if (!_hasFocus) return false;
  // The segment from the eye to the focus, less its last stretch (the focus's own body and the
  // ground under it), against the box: the slab test.
  Vector3 d = _focusPoint - _eye;
  float length = d.magnitude();
  if (length <= kFocusKeep) return false;
  float t0 = 0, t1 = (length - kFocusKeep) / length;
  const float from[3] = {_eye.x, _eye.y, _eye.z}, dir[3] = {d.x, d.y, d.z};
  const Vector3 lo = b.center - b.extents, hi = b.center + b.extents;
  const float low[3] = {lo.x, lo.y, lo.z}, high[3] = {hi.x, hi.y, hi.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(dir[axis]) < 1e-6f) {
      if (from[axis] < low[axis] || from[axis] > high[axis]) return false;
      continue;
    }
    float a = (low[axis] - from[axis]) / dir[axis], c = (high[axis] - from[axis]) / dir[axis];
    t0 = std::max(t0, std::min(a, c));
    t1 = std::min(t1, std::max(a, c));
    if (t0 > t1) return false;
  }
  return true;
}

void SceneDrawer::AddShadow(const engine::Renderer& r, const engine::Bounds& b) {
  // The cheap tests go before the ray. The limit is first come, first served in scene order, not
  // by nearness.
  if (!_physics || _shadows.size() >= kMaxShadows || IsUnlit(r)) return;
  if (std::max(b.extents.x, b.extents.z) > kShadowWidest) return;
  // From just below the renderer, so that the body's own collider is not what the ray meets.
  Vector3 from{b.center.x, b.center.y - b.extents.y - 0.02f, b.center.z};
  engine::RaycastHit hit;
  // A hit on a collider with a rigidbody, or on a slope steeper than 60° (normal.y under 0.5),
  // gives no shadow.
  if (!_physics->Raycast(from, Vector3::down(), hit, kShadowReach) || hit.rigidbody || hit.normal.y < 0.5f) return;
  // The disc widens and pales with height: a body of half width 0.5 whose ray travels 5 gets
  // radius 0.5 · 1.6 + 0.08 = 0.88 and alpha 0.45 · 0.5² = 0.1125.
  float fade = 1 - hit.distance / kShadowReach;
  float radius = std::max(b.extents.x, b.extents.z) * (1.2f + 0.08f * hit.distance) + 0.08f;
  // Shadows fall on floors (boxes much wider than the shadow), not on the tops of posts or
  // of stacked blocks, where the disc would hang over the edges.
  auto* floor = dynamic_cast<const engine::BoxCollider*>(hit.collider);
  if (!floor) return;
  Vector3 size = floor->size(), scale = floor->transform()->lossyScale();
  if (std::min(std::fabs(size.x * scale.x), std::fabs(size.z * scale.z)) < 4 * radius) return;
  _shadows.push_back({hit.point, hit.normal, radius, 0.45f * fade * fade});
}

// The sky and the opaque renderers leave alpha 0. Each shadow's darkness goes to the alpha
// channel, keeping the darkest per pixel (blend MAX), then one full-screen pass darkens the
// colours by it and makes the frame opaque again: shadows that overlap, such as those of a
// body's parts, darken the ground once, not once per part.
void SceneDrawer::DrawShadows(const Matrix4x4& viewProj) {
  if (!_shadows.empty()) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_MAX);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the discs towards the camera in depth, so that they do not flicker against the floor
    // they lie on.
    glPolygonOffset(-1, -4);
    _batch.Begin(viewProj);
    _batch.SetTexture(_textures.disc());
    for (const Shadow& s : _shadows) {
      // Any axis not parallel to the normal can start the disc's plane; for a normal close to z,
      // right replaces forward, as the cross product with forward would shrink towards zero.
      Vector3 side = Vector3::Cross(s.normal, std::fabs(s.normal.z) < 0.9f ? Vector3::forward() : Vector3::right());
      side = side.normalized() * s.radius;
      Vector3 along = Vector3::Cross(side, s.normal).normalized() * s.radius;
      Vector3 c = s.point + s.normal * 0.01f;
      Vector3 corners[4] = {c - side - along, c - side + along, c + side + along, c + side - along};
      _batch.Quad(corners, 0, 0, 1, 1, {0, 0, 0, s.alpha});
    }
    // Must be drawn now, while the colour mask and blending above still hold.
    _batch.Flush();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBlendEquation(GL_FUNC_ADD);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  // Runs even without shadows, or the frame would keep alpha 0.
  glDisable(GL_DEPTH_TEST);
  // Colour becomes colour · (1 − alpha) and alpha becomes the quad's 1: where a shadow left 0.45,
  // 55% of the colour remains.
  glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_DST_ALPHA, GL_ONE, GL_ZERO);
  _batch.Begin(Matrix4x4::identity());
  _batch.SetTexture(_textures.white());
  Vector3 screen[4] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  _batch.Quad(screen, 0, 0, 1, 1, Color::white());
  _batch.Flush();
  glEnable(GL_DEPTH_TEST);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void SceneDrawer::Draw(engine::Runtime& runtime, int width, int height) {
  _drawn = 0;
  engine::Camera* camera = engine::Camera::main();
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!camera) return;
  _sky.SetBackground(camera->backgroundColor());
  _sky.Draw(*camera);

  _physics = runtime.FindService<engine::Physics>();
  _eye = camera->transform()->position();
  // What stands between the eye and what the view is about is left out of the draw.
  auto* brain = camera->GetComponent<engine::CameraBrain>();
  engine::Transform* focus = brain ? brain->focus() : nullptr;
  _hasFocus = focus != nullptr;
  if (focus) _focusPoint = focus->position();
  _shadows.clear();
  _opaque.clear();
  _transparent.clear();
  _lineList.clear();
  _particleList.clear();
  _textList.clear();
  for (auto& scene : runtime.scenes())
    if (scene->isLoaded())
      for (engine::GameObject* root : scene->rootObjects()) Collect(root, *camera);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Front faces wind clockwise on the screen: the mesh's outward normal is Cross(b − a, c − a)
  // in our left-handed world.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  DrawMeshes(_opaque, *camera, true);
  std::sort(_transparent.begin(), _transparent.end(),
            [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  Matrix4x4 viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();
  DrawShadows(viewProj);
  glEnable(GL_CULL_FACE);
  DrawMeshes(_transparent, *camera, false);

  Vector3 right = camera->transform()->right(), up = camera->transform()->up();
  glDisable(GL_CULL_FACE);
  _batch.Begin(viewProj);
  for (const engine::LineRenderer* line : _lineList) DrawLine(*line, _eye);
  for (const engine::ParticleSystemRenderer* p : _particleList) DrawParticles(*p, right, up);
  for (const engine::WorldText* t : _textList) DrawWorldText(*t, *camera, right, up);
  _batch.Flush();
  glDepthMask(GL_TRUE);
}

void SceneDrawer::DrawMeshes(std::vector<MeshDraw>& draws, const engine::Camera& camera, bool opaque) {
  if (draws.empty() || !_lit.valid()) return;
  _lit.Use();
  Matrix4x4 viewProj = (camera.projectionMatrix() * camera.worldToCameraMatrix()).transpose();
  glUniformMatrix4fv(_uViewProj, 1, GL_FALSE, &viewProj.m[0][0]);
  Vector3 light = Vector3{0.35f, -0.8f, 0.45f}.normalized();
  glUniform3f(_uLightDir, light.x, light.y, light.z);
  glUniform3f(_uEye, _eye.x, _eye.y, _eye.z);
  _sky.Apply(_litSky);
  for (const MeshDraw& d : draws) {
    engine::Renderer& r = *d.renderer;
    const GpuMeshes::Buffers* buffers = nullptr;
    if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(&r))
      buffers = &_meshes.For(*skinned);
    else
      buffers = &_meshes.For(*static_cast<engine::MeshRenderer&>(r).mesh());
    if (buffers->indexCount == 0) continue;
    Matrix4x4 model = engine::LocalToWorldMatrix(*r.transform());
    float normal[9];
    NormalMatrix(model, normal);
    Matrix4x4 columns = model.transpose();
    glUniformMatrix4fv(_uModel, 1, GL_FALSE, &columns.m[0][0]);
    glUniformMatrix3fv(_uNormal, 1, GL_FALSE, normal);
    Color c = DrawColor(r);
    if (opaque) c.a = 0;  // the shadows' channel starts clear (see DrawShadows)
    glUniform4f(_uColor, c.r, c.g, c.b, c.a);
    glUniform1f(_uUnlit, IsUnlit(r) ? 1.0f : 0.0f);
    glBindVertexArray(buffers->vao);
    glDrawElements(GL_TRIANGLES, buffers->indexCount, GL_UNSIGNED_INT, nullptr);
    ++_stats.drawCalls;
    ++_drawn;
  }
  glBindVertexArray(0);
}

void SceneDrawer::DrawLine(const engine::LineRenderer& line, Vector3 eye) {
  Color c = Multiply(line.color(), DrawColor(line));
  float half = line.width() / 2;
  _batch.SetTexture(_textures.white());
  for (int i = 0; i + 1 < line.positionCount(); ++i) {
    Vector3 a = line.GetWorldPosition(i), b = line.GetWorldPosition(i + 1);
    // The cross product is at right angles to both the segment and the line of sight, which turns
    // the strip's flat side to the eye. Each segment gets a quad of its own, with no joint between
    // them.
    Vector3 side = Vector3::Cross(b - a, eye - (a + b) * 0.5f);
    float len = side.magnitude();
    // Zero when the ends coincide or the segment points straight at the eye; there is no side to
    // divide by then.
    if (len < 1e-9f) continue;
    side = side * (half / len);
    Vector3 corners[4] = {a - side, b - side, b + side, a + side};
    _batch.Quad(corners, 0, 0, 1, 1, c);
  }
}

void SceneDrawer::DrawParticles(const engine::ParticleSystemRenderer& r, Vector3 right, Vector3 up) {
  const engine::ParticleSystem& system = *r.system();
  Color tint = DrawColor(r);
  _batch.SetTexture(_textures.disc());
  for (const engine::Particle& p : system.particles()) {
    Vector3 centre = system.ToWorld(p.position);
    // Built from the camera's own axes, so each particle faces the view; size is the full width,
    // hence half to each side.
    Vector3 x = right * (p.size / 2), y = up * (p.size / 2);
    Vector3 corners[4] = {centre - x - y, centre - x + y, centre + x + y, centre + x - y};
    _batch.Quad(corners, 0, 0, 1, 1, Multiply(p.color, tint));
  }
}

Vector3 SceneDrawer::KeptOnScreen(Vector3 pos, float width, float height, const engine::Camera& camera, Vector3 right,
                                  Vector3 up) {
  Vector3 s = camera.WorldToScreenPoint(pos);
  if (s.z <= camera.nearClipPlane()) return pos;
  float perUnit = (camera.WorldToScreenPoint(pos + right) - s).magnitude();
  if (perUnit <= 0) return pos;
  float w = static_cast<float>(camera.pixelWidth()), h = static_cast<float>(camera.pixelHeight());
  float margin = 0.03f * std::min(w, h);
  float halfW = width * perUnit / 2, halfH = height * perUnit / 2;
  float lowX = margin + halfW, highX = w - margin - halfW;
  float lowY = margin + halfH, highY = h * kWorldTextTop - halfH;
  float x = lowX > highX ? w / 2 : std::clamp(s.x, lowX, highX);
  float y = lowY > highY ? h / 2 : std::clamp(s.y, lowY, highY);
  return pos + right * ((x - s.x) / perUnit) + up * ((y - s.y) / perUnit);
}

void SceneDrawer::DrawWorldText(const engine::WorldText& t, const engine::Camera& camera, Vector3 right, Vector3 up) {
  engine::TextLayoutSettings settings;
  settings.fontSize = kWorldTextSize;
  settings.wrap = false;
  const auto& lines = _lines.Lines(t.id(), t.text(), settings);
  float scale = t.size() / engine::Font::Default().LineHeight(kWorldTextSize);
  Vector3 pos =
      KeptOnScreen(t.transform()->position(), lines.empty() ? 0 : lines[0].width * scale, t.size(), camera, right, up);
  Matrix4x4 toWorld;
  Vector3 forward = Vector3::Cross(right, up);
  for (int row = 0; row < 3; ++row) {
    toWorld(row, 0) = (&right.x)[row] * scale;
    toWorld(row, 1) = (&up.x)[row] * scale;
    toWorld(row, 2) = (&forward.x)[row] * scale;
    toWorld(row, 3) = (&pos.x)[row];
  }
  TextStyle style;
  style.fontSize = kWorldTextSize;
  style.alignment = engine::TextAnchor::MiddleCenter;
  style.color = t.color();
  style.pixelsPerUnit = kWorldTextPixelsPerUnit;
  // A soft drop shadow down and to the right keeps light texts legible on the pale sky.
  TextStyle shadow = style;
  shadow.color = {0, 0, 0, 0.5f * t.color().a};
  Vector3 offset = (right - up) * (kWorldTextSize * 0.06f * scale);
  Matrix4x4 shadowToWorld = toWorld;
  for (int row = 0; row < 3; ++row) shadowToWorld(row, 3) += (&offset.x)[row];
  DrawText(t.text(), lines, engine::Rect{}, shadow, shadowToWorld, _atlas, _batch);
  DrawText(t.text(), lines, engine::Rect{}, style, toWorld, _atlas, _batch);
}

}  // namespace frontend
