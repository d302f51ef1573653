// The repository's content drawn on the offscreen driver: the persistent scene opens on the
// initial screen with its button and title where the canvas puts them, and the level shows
// the body in front of the camera. Checked by pixel colours at those points.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/frontend/ContentFixture.h"

namespace frontend_test {
namespace {

using namespace engine;

class GameScreens : public ContentFixture {
 protected:
  // How many pixels inside the element's rectangle are within 0.1 of `want`.
  int PixelsLike(const frontend::Picture& p, const GameObject& g, Color want) {
    auto* rect = static_cast<RectTransform*>(g.transform());
    engine::Rect r = rect->rect();
    int n = 0;
    for (float fx = 0.02f; fx < 1; fx += 0.02f)
      for (float fy = 0.05f; fy < 1; fy += 0.1f) {
        Vector2 s = EventSystem::ScreenPointOf(g, {r.x + r.width * fx, r.y + r.height * fy});
        if (s.x < 0 || s.y < 0 || s.x >= static_cast<float>(p.width) || s.y >= static_cast<float>(p.height)) continue;
        Color c = Pixel(p, s.x, s.y);
        if (std::fabs(c.r - want.r) < 0.1f && std::fabs(c.g - want.g) < 0.1f && std::fabs(c.b - want.b) < 0.1f) ++n;
      }
    return n;
  }
};

TEST_P(GameScreens, TheGameOpensOnTheInitialScreenWithItsButtonAndTitle) {
  Run(45);  // the screen's opening transition
  frontend::Picture p = Render();
  GameObject* start = Find("StartButton");
  ASSERT_NE(start, nullptr) << "the initial screen's start button";
  Image* face = start->GetComponent<Image>();
  ASSERT_NE(face, nullptr);
  Vector2 centre = EventSystem::ScreenPointOf(*start, static_cast<RectTransform*>(start->transform())->rect().center());
  // More than 50 is roughly a tenth of the samples, which leaves room for a label over the face.
  EXPECT_GT(PixelsLike(p, *start, face->color()), 50) << "the button's face at " << centre.x << ", " << centre.y;
  // The ray may hit a child of the button, so the hit is followed up to its Button before
  // comparing.
  EXPECT_EQ(rt.Service<EventSystem>().Raycast(centre)->gameObject()->GetComponentInParent<Button>(),
            start->GetComponentInChildren<Button>())
      << "what is drawn there is what a tap hits";

  // Looked up by its text, not its object name; if several match, the last one visited is kept.
  Text* title = nullptr;
  for (auto& scene : rt.scenes())
    for (GameObject* root : scene->rootObjects())
      for (Text* t : root->GetComponentsInChildren<Text>())
        if (t->text() == "THUDDER") title = t;
  ASSERT_NE(title, nullptr) << "the title text";
  // Glyphs cover little of their rectangle, hence a much lower bound than for the button's face.
  EXPECT_GT(PixelsLike(p, *title->gameObject(), title->color()), 10) << "the title's glyphs";
}

TEST_P(GameScreens, ALevelFrameShowsTheBodyInFrontOfTheCamera) {
  Run(30);
  GameObject* torso = Find("Torso");
  ASSERT_NE(torso, nullptr) << "the level's body";
  auto* renderer = torso->GetComponentInChildren<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  // The centre is only worth sampling if the camera sees the renderer at all.
  ASSERT_TRUE(camera->IsVisible(*renderer));
  frontend::Picture p = Render();
  Vector3 s = camera->WorldToScreenPoint(renderer->bounds().center);
  Color seen = Pixel(p, s.x, s.y), sky = camera->backgroundColor();
  // The sum runs from 0 to 3: a difference of 0.15 in each channel gives 0.45 and passes, 0.05 in
  // each gives 0.15 and fails.
  float fromSky = std::fabs(seen.r - sky.r) + std::fabs(seen.g - sky.g) + std::fabs(seen.b - sky.b);
  EXPECT_GT(fromSky, 0.3f) << "the torso's centre shows the torso, not the sky";
}

// The offscreen driver's surface keeps the size it was made with, so only what the frontend
// sets from the window is checked here, not the window's pixels.
TEST_P(GameScreens, AWindowTurnedToLandscapeLaysTheScreensOutForLandscape) {
  Run(45);
  SDL_SetWindowSize(static_cast<SDL_Window*>(view->window().handle()), kHeight, kWidth);  // as F11 would resize it
  ASSERT_TRUE(view->PumpEvents());
  Run(45);
  view->Draw();
  EXPECT_EQ(Canvas::screenSize(), (Vector2{kHeight, kWidth}));
  EXPECT_EQ(Camera::screenWidth(), kHeight);
  EXPECT_EQ(Camera::screenHeight(), kWidth);
  GameObject* start = Find("StartButton");
  ASSERT_NE(start, nullptr);
  Vector2 centre = EventSystem::ScreenPointOf(*start, static_cast<RectTransform*>(start->transform())->rect().center());
  EXPECT_GT(centre.x, kHeight * 0.5f) << "PLAY moved to the right-hand column";
  EXPECT_LT(centre.y, kWidth * 0.5f);
  EXPECT_EQ(rt.Service<EventSystem>().Raycast(centre)->gameObject()->GetComponentInParent<Button>(),
            start->GetComponent<Button>())
      << "and a tap there presses it";
}

TEST_P(GameScreens, TheMetersNeighbouringSegmentsNeverShareADepth) {
  Run(2);
  GameObject* dial = Find("Dial");
  ASSERT_NE(dial, nullptr);
  // The segments' faces towards the camera lie along the dial's up; neighbours overlap at
  // their corners, so two at one depth would fight over those pixels.
  Vector3 facing = dial->transform()->up();
  std::vector<float> depths;
  for (Transform* zone : dial->transform()->children())
    for (Transform* part : zone->children())
      if (part->gameObject()->name() == "Segment") depths.push_back(Vector3::Dot(part->position(), facing));
  ASSERT_GE(depths.size(), 5u);
  for (size_t i = 1; i < depths.size(); ++i)
    EXPECT_GT(std::fabs(depths[i] - depths[i - 1]), 0.002f) << "segments " << i - 1 << " and " << i;
}

INSTANTIATE_TEST_SUITE_P(Gl, GameScreens, ::testing::Values("core"));

}  // namespace
}  // namespace frontend_test
