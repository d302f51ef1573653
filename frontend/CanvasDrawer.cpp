/*
 * Turns the active canvases of the loaded scenes into quads and text meshes for one shared batch,
 * drawn with depth testing off so that call order alone decides what covers what. Draw gathers and
 * sorts the canvases, sets the blend state, opens the batch, walks each canvas's objects and
 * closes with a flush. The walk hands the faded alpha down by value, so a group dims its own
 * subtree and not its siblings. Images and texts then become geometry in screen pixels.
 */
#include "frontend/CanvasDrawer.h"

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/TextLayout.h"
#include "frontend/Gl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Shader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/GlyphAtlas.h"
#include "frontend/GpuTextures.h"
#include "frontend/QuadBatch.h"
#include "frontend/SpriteTextures.h"
#include "frontend/TextLineCache.h"
#include "frontend/TextMesher.h"

namespace frontend {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Looked up once at start-up, so a radial image needs no lookup by string while drawing.
const int kWidth = engine::Shader::PropertyToID("_Width");
const int kHeight = engine::Shader::PropertyToID("_Height");

// Scales the alpha alone, because the blending multiplies the colour by alpha itself; scaling r, g
// and b too would darken a fading element.
Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Maps pixels with the origin at the bottom left to clip space: on a screen 800 wide, x = 0 gives
// -1, 400 gives 0 and 800 gives 1. Both sizes are divisors, so they must not be zero.
engine::Matrix4x4 ScreenToClip(engine::Vector2 screen) {
  engine::Matrix4x4 m;
  m(0, 0) = 2 / screen.x;
  m(1, 1) = 2 / screen.y;
  m(0, 3) = -1;
  m(1, 3) = -1;
  return m;
}

}  // namespace

CanvasDrawer::CanvasDrawer(QuadBatch& batch, GpuTextures& textures, SpriteTextures& sprites, GlyphAtlas& atlas,
                           TextLineCache& lines)
    : _batch(batch), _textures(textures), _sprites(sprites), _atlas(atlas), _lines(lines) {
  // Room for the usual case, not a limit: the vector still grows when more canvases turn up.
  _canvases.reserve(16);
}

// Walks down until it meets an enabled canvas. An object whose canvas is disabled does not stop
// the search, so a canvas below it is collected as a root of its own.
void CanvasDrawer::CollectCanvases(GameObject* g) {
  if (!g->activeSelf()) return;
  if (auto* c = g->GetComponent<engine::Canvas>(); c && c->isActiveAndEnabled()) {
    _canvases.push_back(c);
    return;  // nested canvases are drawn with their root
  }
  for (engine::Transform* child : g->transform()->children()) CollectCanvases(child->gameObject());
}

void CanvasDrawer::Draw(engine::Runtime& runtime, engine::Vector2 screen) {
  // Clearing keeps the capacity, so later frames refill the list without allocating.
  _canvases.clear();
  for (auto& scene : runtime.scenes())
    if (scene->isLoaded())
      for (GameObject* root : scene->rootObjects()) CollectCanvases(root);
  // Sorting order, stable (few canvases: an insertion sort that needs no buffer).
  for (size_t i = 1; i < _canvases.size(); ++i)
    for (size_t j = i; j > 0 && _canvases[j - 1]->sortingOrder() > _canvases[j]->sortingOrder(); --j)
      std::swap(_canvases[j - 1], _canvases[j]);

  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's coverage stays right: half-transparent over
  // opaque gives 0.5 + 1 * 0.5 = 1. With the colour's factors it would drop to 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _batch.Begin(ScreenToClip(screen));
  for (engine::Canvas* c : _canvases) DrawTree(c->gameObject(), 1.0f);
  engine::KeyFocus& focus = runtime.Service<engine::KeyFocus>();
  if (focus.ringVisible())
    if (engine::Button* b = focus.Current()) DrawFocusRing(*b, screen);
  _batch.Flush();
}

void CanvasDrawer::DrawFocusRing(const engine::Button& button, engine::Vector2 screen) {
  auto* rt = dynamic_cast<engine::RectTransform*>(button.transform());
  if (!rt) return;
  Vector3 c[4];
  rt->GetWorldCorners(c);
  // A white band inside a dark one: it shows on light and dark faces alike. Widths follow the
  // screen's short side.
  float unit = std::min(screen.x, screen.y) / 180;
  // Corners 0 and 2 lie opposite each other; taking the smaller and larger value keeps the box
  // upright when a negative scale mirrors the button.
  float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
  float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
  _batch.SetTexture(_textures.white());
  struct Band {
    float out, in;
    Color color;
  };
  // Distances outward from the button's edge. With a short side of 720, unit is 4: the dark band
  // covers 0 to 12 pixels and the white one, drawn over it, 4 to 8.
  const Band bands[] = {{3 * unit, 0, {0.05f, 0.05f, 0.1f, 1}}, {2 * unit, unit, {1, 1, 1, 1}}};
  for (const Band& band : bands) {
    float ox0 = x0 - band.out, ox1 = x1 + band.out, oy0 = y0 - band.out, oy1 = y1 + band.out;
    float ix0 = x0 - band.in, ix1 = x1 + band.in, iy0 = y0 - band.in, iy1 = y1 + band.in;
    // Each bar is left, bottom, right, top. The horizontal bars take the corners and the vertical
    // ones fit between them, so the four do not overlap.
    const float bars[4][4] = {{ox0, oy0, ox1, iy0}, {ox0, iy1, ox1, oy1}, {ox0, iy0, ix0, iy1}, {ix1, iy0, ox1, iy1}};
    for (const auto& r : bars) {
      Vector3 q[4] = {{r[0], r[1], 0}, {r[0], r[3], 0}, {r[2], r[3], 0}, {r[2], r[1], 0}};
      _batch.Quad(q, 0, 0, 1, 1, band.color);
    }
  }
}

void CanvasDrawer::DrawTree(GameObject* g, float alpha) {
  if (!g->activeSelf()) return;
  // The groups are multiplied in before anything is drawn, so a group also fades an image that
  // stands before it in the same object's component list.
  for (auto& owned : g->components()) {
    auto* group = dynamic_cast<engine::CanvasGroup*>(owned.get());
    if (group && group->enabled()) alpha *= group->alpha();
  }
  // A product of zero cannot rise again further down, so the whole subtree is skipped.
  if (alpha <= 0) return;
  for (auto& owned : g->components()) {
    engine::Component* c = owned.get();
    if (!c->isActiveAndEnabled()) continue;
    if (auto* image = dynamic_cast<engine::Image*>(c))
      DrawImage(*image, alpha);
    else if (auto* text = dynamic_cast<engine::Text*>(c))
      DrawText(*text, alpha);
  }
  for (engine::Transform* child : g->transform()->children()) DrawTree(child->gameObject(), alpha);
}

void CanvasDrawer::DrawImage(const engine::Image& image, float alpha) {
  engine::RectTransform* rt = image.rectTransform();
  Color color = Faded(image.color(), alpha);
  if (!rt || color.a <= 0) return;
  float fill = image.fillAmount();
  // The slider's value replaces the image's own fill amount while drawing; the image itself is not
  // changed.
  GameObject* parent = image.gameObject()->parentObject();
  if (parent && image.gameObject()->name() == "Fill")
    if (auto* slider = parent->GetComponent<engine::Slider>(); slider && slider->isActiveAndEnabled())
      fill = slider->normalizedValue();

  Vector3 corners[4];
  rt->GetWorldCorners(corners);
  bool radial = image.shader().find("Radial") != std::string::npos;
  // This branch comes before the test for an empty fill and passes the fill on uncut: the quad
  // keeps its full size and the batch gets the fraction through SetRadial.
  if (radial) {
    engine::Rect r = rt->rect();
    engine::Vector2 size{image.GetMaterialFloat(kWidth, r.width), image.GetMaterialFloat(kHeight, r.height)};
    _batch.SetTexture(_textures.For(image.texture()), QuadBatch::Mode::Radial);
    _batch.SetRadial(size, fill);
    _batch.Quad(corners, 0, 0, 1, 1, color);
    return;
  }
  if (fill <= 0) return;
  float u1 = 1;
  if (fill < 1) {
    // Moves the right-hand corners along the rectangle's own edges, which also holds when it is
    // rotated. From x = 100 to 300, a fill of 0.25 puts the right edge at 150, and u1 = 0.25 cuts
    // the picture there instead of squeezing it.
    corners[2] = corners[1] + (corners[2] - corners[1]) * fill;
    corners[3] = corners[0] + (corners[3] - corners[0]) * fill;
    u1 = fill;
  }
  // A texture set on the image wins, and the sprite is not even looked up then; 0 stands for no
  // sprite found.
  unsigned sprite = image.texture() ? 0 : _sprites.Find(image.sprite());
  _batch.SetTexture(sprite ? sprite : _textures.For(image.texture()));
  _batch.Quad(corners, 0, 0, u1, 1, color);
}

void CanvasDrawer::DrawText(const engine::Text& text, float alpha) {
  engine::RectTransform* rt = text.rectTransform();
  Color color = Faded(text.color(), alpha);
  if (!rt || color.a <= 0 || text.text().empty()) return;
  engine::Rect rect = rt->rect();
  engine::TextLayoutSettings settings;
  settings.fontSize = text.fontSize();
  settings.width = rect.width;
  settings.wrap = text.wrap();
  settings.richText = text.supportRichText();
  // The settings hold what the line breaks depend on but no colour, so a fading text asks for the
  // same lines each frame.
  const auto& lines = _lines.Lines(text.id(), text.text(), settings);
  TextStyle style;
  style.fontSize = text.fontSize();
  style.alignment = text.alignment();
  style.richText = text.supportRichText();
  style.color = color;
  // World units are pixels here, so this is how many pixels one text unit takes. The sign is
  // dropped for mirrored texts.
  style.pixelsPerUnit = std::fabs(rt->lossyScale().y);
  engine::Matrix4x4 toWorld = engine::LocalToWorldMatrix(*rt);
  if (Color outline = Faded(text.outline(), alpha); outline.a > 0) {
    // The glyphs in the outline colour, moved eight ways round, under the text itself.
    TextStyle ring = style;
    ring.color = outline;
    ring.oneColor = true;
    // The offset is in text units and applied before toWorld, so the outline scales and turns with
    // the text. Size 40 gives d = 2; a diagonal step of 1.4 each way is about as long.
    float d = static_cast<float>(text.fontSize()) / 20;
    static constexpr float kWays[8][2] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                          {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
    for (const auto& w : kWays)
      frontend::DrawText(text.text(), lines, rect, ring,
                         toWorld * engine::Matrix4x4::Translate({w[0] * d, w[1] * d, 0}), _atlas, _batch);
  }
  frontend::DrawText(text.text(), lines, rect, style, toWorld, _atlas, _batch);
}

}  // namespace frontend
