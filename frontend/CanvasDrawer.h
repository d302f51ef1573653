#pragma once
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class Runtime;
class Text;
}  // namespace engine

namespace frontend {

class GlyphAtlas;
class GpuTextures;
class QuadBatch;
class SpriteTextures;
class TextLineCache;

// Draws the screen-space canvases over the 3D picture. Root canvases go by sorting order
// (equal orders in scene order); within a canvas, elements go in hierarchy order (parents
// before children, siblings in order), so later elements lie on top, as the hit testing
// expects. Canvas world coordinates are screen pixels, so corners go straight to the screen.
//
// Images: a render target (a video picture), else the sprite the image names (SpriteTextures),
// else plain white, tinted by the image colour; a
// fill amount below 1 cuts the picture from the right; a shader named "...Radial..." draws
// the rectangle's circle filled clockwise (with the "_Width" and "_Height" floats of the
// image). An image named "Fill" whose parent holds a Slider is filled to the slider's value.
// Texts: the engine's line breaks, FreeType glyphs, colour/size/bold/italic tags. Every
// colour's alpha is multiplied by the enabled canvas groups above the element. Last, while
// keys steer (KeyFocus::ringVisible), a ring around the focused button.
class CanvasDrawer {
 public:
  CanvasDrawer(QuadBatch& batch, GpuTextures& textures, SpriteTextures& sprites, GlyphAtlas& atlas,
               TextLineCache& lines);

  void Draw(engine::Runtime& runtime, engine::Vector2 screenPixels);

 private:
  void CollectCanvases(engine::GameObject* g);
  void DrawTree(engine::GameObject* g, float alpha);
  void DrawImage(const engine::Image& image, float alpha);
  void DrawText(const engine::Text& text, float alpha);
  void DrawFocusRing(const engine::Button& button, engine::Vector2 screen);

  QuadBatch& _batch;
  GpuTextures& _textures;
  SpriteTextures& _sprites;
  GlyphAtlas& _atlas;
  TextLineCache& _lines;
  std::vector<engine::Canvas*> _canvases;
};

}  // namespace frontend
