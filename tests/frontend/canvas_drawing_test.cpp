// The canvas pass on the offscreen driver: images and texts land where the canvas puts them,
// canvas groups fade their subtree, fill amounts cut images, and render targets (video
// pictures) reach the screen when a new frame is decoded and only then, named sprites show
// their shapes.
#include <gtest/gtest.h>

#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "frontend/GpuTextures.h"
#include "tests/frontend/OffscreenFixture.h"

namespace frontend_test {
namespace {

using namespace engine;

// Puts one canvas on an otherwise empty runtime, so each case adds only the elements it reads
// back. The reference resolution of 1080 by 1920 has the shape of the 270 by 480 window: 270/1080
// and 480/1920 are both 1/4, so the canvas scale does not depend on which axis it is taken from.
class CanvasDrawing : public OffscreenFixture {
 protected:
  void SetUp() override {
    OffscreenFixture::SetUp();
    // A skip in the base's SetUp returns only from that function, so it has to be asked about
    // again here; where it happened, `view` is null.
    if (IsSkipped()) return;
    root = MakeRect("Canvas", nullptr);
    root->AddComponent<Canvas>()->setReferenceResolution({1080, 1920});
  }
  // Both anchors share one point, so the size delta is the element's whole size in canvas units
  // rather than a margin on its parent's size.
  Image* AddImage(const char* name, Transform* parent, Vector2 anchor, Vector2 size, Color c) {
    GameObject* g = MakeRect(name, parent);
    Rect(g)->setAnchorMin(anchor);
    Rect(g)->setAnchorMax(anchor);
    Rect(g)->setSizeDelta(size);
    Image* image = g->AddComponent<Image>();
    image->setColor(c);
    return image;
  }
  // The screen pixel at a point of an element, given in fractions of its rectangle.
  static Vector2 PointOf(const Graphic& g, Vector2 fraction) {
    // The type is written with its namespace because the fixture's own Rect() hides the plain
    // name. A fraction of {0, 0} is the rectangle's lower-left corner, and the result counts
    // pixels from the bottom of the screen, as Pixel() expects.
    engine::Rect r = g.rectTransform()->rect();
    return EventSystem::ScreenPointOf(*g.gameObject(), {r.x + r.width * fraction.x, r.y + r.height * fraction.y});
  }
  Color At(const frontend::Picture& p, const Graphic& g, Vector2 fraction) {
    Vector2 s = PointOf(g, fraction);
    return Pixel(p, s.x, s.y);
  }

  GameObject* root = nullptr;
};

TEST_P(CanvasDrawing, ImagesAndTextsLandWhereTheCanvasPutsThem) {
  Image* banner = AddImage("Banner", root->transform(), {0.5f, 0.8f}, {600, 200}, Color::yellow());
  Image* half = AddImage("Half", root->transform(), {0.5f, 0.5f}, {600, 200}, Color::red());
  half->setFillAmount(0.5f);
  // The blue twin has the banner's anchor and size and is added after it, so if the group's alpha
  // were ignored it would spoil the yellow read below.
  GameObject* hidden = MakeRect("Hidden", root->transform());
  hidden->AddComponent<CanvasGroup>()->setAlpha(0);
  AddImage("Behind a clear group", hidden->transform(), {0.5f, 0.8f}, {600, 200}, Color::blue());
  Image* card = AddImage("Card", root->transform(), {0.5f, 0.25f}, {800, 300}, Color::white());
  GameObject* label = MakeRect("Label", card->transform());
  // Anchors on opposite corners with no size delta make the label exactly as large as the card, so
  // centred text is centred on the card.
  Rect(label)->setAnchorMin({0, 0});
  Rect(label)->setAnchorMax({1, 1});
  Rect(label)->setSizeDelta({0, 0});
  Text* text = label->AddComponent<Text>();
  // The tag colours only the first word; the second falls back to the text's own black. Two equal
  // words centred on the card leave the space between them at its middle.
  text->setText("<color=#0000FF>TAP</color> TAP");
  text->setFontSize(160);
  text->setAlignment(TextAnchor::MiddleCenter);
  text->setColor(Color::black());
  rt.Frame(1.0 / 60);

  frontend::Picture p = Render();
  ExpectColor(At(p, *banner, {0.1f, 0.5f}), Color::yellow(), 0.02f, "the banner (its group-hidden twin is not drawn)");
  ExpectColor(At(p, *half, {0.25f, 0.5f}), Color::red(), 0.02f, "the filled half");
  ExpectColor(At(p, *half, {0.75f, 0.5f}), {0, 0, 0}, 0.02f, "the cut half shows the black screen");
  ExpectColor(At(p, *card, {0.02f, 0.05f}), Color::white(), 0.02f, "the card's edge, clear of text");
  // Glyphs: dark pixels in the right half of the card, blue ones in the left half, none outside.
  int blue = 0, dark = 0, stray = 0;
  // At a quarter scale the card is 200 by 75 pixels, so a step of 0.005 is one pixel across and
  // 0.05 is just under four pixels down. Thin strokes are therefore not stepped over sideways.
  for (float fx = 0.05f; fx < 0.95f; fx += 0.005f)
    for (float fy = 0.1f; fy < 0.9f; fy += 0.05f) {
      Color c = At(p, *card, {fx, fy});
      // Both tests want little red, so the white card and half-blended glyph edges count as
      // neither. A blue point in the right half or a dark one in the left is a word in the wrong
      // place or colour.
      if (c.b > 0.6f && c.r < 0.4f) (fx < 0.5f ? blue : stray)++;
      if (c.r < 0.3f && c.b < 0.3f) (fx > 0.5f ? dark : stray)++;
    }
  EXPECT_GT(blue, 20);
  EXPECT_GT(dark, 20);
  EXPECT_EQ(stray, 0);
}

TEST_P(CanvasDrawing, AHitVideoShowsItsFramesOnItsPictureAndUploadsOnlyNewOnes) {
  auto* clip =
      rt.AddAsset(std::make_unique<VideoClip>("counter", std::string(THUDDER_TEST_DATA) + "/video/counter.webm"));
  std::shared_ptr<RenderTexture> target = RenderTexture::Create(64, 64, 16);
  Image* picture = AddImage("Picture", root->transform(), {0.5f, 0.5f}, {800, 800}, Color::white());
  picture->setTexture(target);
  auto* player = picture->gameObject()->AddComponent<VideoPlayer>();
  player->setClip(clip);
  player->setTargetTexture(target);
  player->Play();
  rt.Frame(1.0 / 60);
  ASSERT_TRUE(player->isPlaying());

  // The expected colour is read from the target itself at the middle of its 64 by 64 pixels, so
  // the check holds for whichever video frame is current.
  auto shows = [&](const frontend::Picture& p) {
    RenderTexture::Rgba want = target->GetPixel(32, 32);
    ExpectColor(At(p, *picture, {0.5f, 0.5f}), {want.r / 255.0f, want.g / 255.0f, want.b / 255.0f}, 0.03f,
                "the video's centre");
  };
  shows(Render());
  // Taken after the first drawing, so that picture's own upload is already counted; the second
  // drawing follows with no runtime frame between.
  uint64_t uploads = view->textures().uploads();
  Render();
  EXPECT_EQ(view->textures().uploads(), uploads) << "no new frame, no upload";

  // Nothing is drawn while the player moves on by three frames or more, so the single extra upload
  // expected below also shows that the pictures passed over are not uploaded one by one.
  int64_t first = player->frame();
  while (player->frame() < first + 3) rt.Frame(1.0 / 60);
  shows(Render());
  EXPECT_EQ(view->textures().uploads(), uploads + 1);

  // The picture goes with its last holders; its texture goes at the next frame drawn.
  Object::Destroy(picture->gameObject());
  target.reset();
  rt.Frame(1.0 / 60);
  Render();
  EXPECT_EQ(view->textures().targetCount(), 0u);
}

TEST_P(CanvasDrawing, NamedSpritesShowTheirShapesAndUnknownNamesAPlainRectangle) {
  rt.Frame(1.0 / 60);
  Image* coin = AddImage("Coin", root->transform(), {0.3f, 0.7f}, {300, 300}, Color::yellow());
  coin->setSprite("Coin");
  Image* arrow = AddImage("Arrow", root->transform(), {0.7f, 0.7f}, {300, 300}, Color::green());
  arrow->setSprite("Arrow");
  Image* unknown = AddImage("Unknown", root->transform(), {0.5f, 0.3f}, {300, 300}, Color::red());
  unknown->setSprite("NoSuchSprite");
  rt.Frame(1.0 / 60);
  frontend::Picture p = Render();
  // The corner point lies 0.47 from the centre on each axis, about 0.66 in all, and so outside a
  // disc of radius 0.5 that fills the rectangle.
  Color centre = At(p, *coin, {0.5f, 0.5f}), corner = At(p, *coin, {0.03f, 0.03f});
  EXPECT_GT(centre.r, 0.8f) << "the coin's face";
  EXPECT_GT(centre.g, 0.8f);
  EXPECT_LT(corner.r + corner.g, 0.2f) << "outside the coin's disc the screen shows through";
  EXPECT_GT(At(p, *arrow, {0.5f, 0.9f}).g, 0.8f) << "the arrow's tip";
  EXPECT_LT(At(p, *arrow, {0.1f, 0.1f}).g, 0.2f) << "beside the arrow's shaft";
  // The same corner where the coin is clear must be red here, which tells a plain rectangle from
  // any rounded shape.
  ExpectColor(At(p, *unknown, {0.03f, 0.03f}), Color::red(), 0.02f, "an unknown sprite: the whole rectangle");
}

INSTANTIATE_TEST_SUITE_P(Gl, CanvasDrawing, ::testing::Values("core", "es"));

}  // namespace
}  // namespace frontend_test
