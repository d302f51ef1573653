// The repository's content drawn on the offscreen driver: the persistent scene opens on the
// initial screen with its button and title where the canvas puts them, and the level shows
// the body in front of the camera. Checked by pixel colours at those points.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "engine/camera/Camera.h"
#include "engine/core/MediaDirectory.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/frontend/OffscreenFixture.h"

namespace frontend_test {
namespace {

using namespace engine;

GameObject* FindActive(GameObject* g, std::string_view name) {
  if (!g->activeInHierarchy()) return nullptr;
  if (g->name() == name) return g;
  for (Transform* child : g->transform()->children())
    if (GameObject* found = FindActive(child->gameObject(), name)) return found;
  return nullptr;
}

class GameScreens : public OffscreenFixture {
 protected:
  void SetUp() override {
    OffscreenFixture::SetUp();
    if (IsSkipped()) return;
    data = std::filesystem::temp_directory_path() / ("thudder_frontend_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    PersistentData::SetOverride(data);
    ASSERT_TRUE(PersistentData::Ensure(nullptr));
    std::filesystem::path content = std::filesystem::path(THUDDER_SOURCE_DIR) / "content";
    MediaDirectory::Set(content);
    database = std::make_unique<AssetDatabase>(content);
    database->Load(rt);
  }
  void TearDown() override {
    OffscreenFixture::TearDown();
    database.reset();
    std::filesystem::remove_all(data);
  }
  GameObject* Find(std::string_view name) {
    for (auto& scene : rt.scenes())
      for (GameObject* root : scene->rootObjects())
        if (GameObject* g = FindActive(root, name)) return g;
    return nullptr;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) rt.Frame(1.0 / 60);
  }
  // How many pixels inside the element's rectangle are within 0.1 of `want`.
  int PixelsLike(const frontend::Picture& p, const GameObject& g, Color want) {
    auto* rect = static_cast<RectTransform*>(g.transform());
    engine::Rect r = rect->rect();
    int n = 0;
    for (float fx = 0.02f; fx < 1; fx += 0.02f)
      for (float fy = 0.05f; fy < 1; fy += 0.1f) {
        Vector2 s = EventSystem::ScreenPointOf(g, {r.x + r.width * fx, r.y + r.height * fy});
        if (s.x < 0 || s.y < 0 || s.x >= kWidth || s.y >= kHeight) continue;
        Color c = Pixel(p, s.x, s.y);
        if (std::fabs(c.r - want.r) < 0.1f && std::fabs(c.g - want.g) < 0.1f && std::fabs(c.b - want.b) < 0.1f) ++n;
      }
    return n;
  }

  std::filesystem::path data;
  std::unique_ptr<AssetDatabase> database;
};

TEST_P(GameScreens, TheGameOpensOnTheInitialScreenWithItsButtonAndTitle) {
  Run(45);  // the screen's opening transition
  frontend::Picture p = Render();
  GameObject* start = Find("StartButton");
  ASSERT_NE(start, nullptr) << "the initial screen's start button";
  Image* face = start->GetComponent<Image>();
  ASSERT_NE(face, nullptr);
  Vector2 centre = EventSystem::ScreenPointOf(*start, static_cast<RectTransform*>(start->transform())->rect().center());
  EXPECT_GT(PixelsLike(p, *start, face->color()), 50) << "the button's face at " << centre.x << ", " << centre.y;
  EXPECT_EQ(rt.Service<EventSystem>().Raycast(centre)->gameObject()->GetComponentInParent<Button>(),
            start->GetComponentInChildren<Button>())
      << "what is drawn there is what a tap hits";

  Text* title = nullptr;
  for (auto& scene : rt.scenes())
    for (GameObject* root : scene->rootObjects())
      for (Text* t : root->GetComponentsInChildren<Text>())
        if (t->text() == "THUDDER") title = t;
  ASSERT_NE(title, nullptr) << "the title text";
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
  ASSERT_TRUE(camera->IsVisible(*renderer));
  frontend::Picture p = Render();
  Vector3 s = camera->WorldToScreenPoint(renderer->bounds().center);
  Color seen = Pixel(p, s.x, s.y), sky = camera->backgroundColor();
  float fromSky = std::fabs(seen.r - sky.r) + std::fabs(seen.g - sky.g) + std::fabs(seen.b - sky.b);
  EXPECT_GT(fromSky, 0.3f) << "the torso's centre shows the torso, not the sky";
}

INSTANTIATE_TEST_SUITE_P(Gl, GameScreens, ::testing::Values("core"));

}  // namespace
}  // namespace frontend_test
