#pragma once
// The repository's content on the offscreen driver: the persistent scene and the first level
// loaded into the fixture's runtime, with a data directory of the test's own.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/MediaDirectory.h"
#include "engine/core/PersistentData.h"
#include "engine/data/AssetDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/frontend/OffscreenFixture.h"

namespace frontend_test {

class ContentFixture : public OffscreenFixture {
 protected:
  void SetUp() override {
    OffscreenFixture::SetUp();
    if (IsSkipped()) return;
    data = std::filesystem::temp_directory_path() / ("thudder_frontend_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    engine::PersistentData::SetOverride(data);
    ASSERT_TRUE(engine::PersistentData::Ensure());
    std::filesystem::path content = std::filesystem::path(THUDDER_SOURCE_DIR) / "content";
    engine::MediaDirectory::Set(content);
    database = std::make_unique<engine::AssetDatabase>(content);
    database->Load(rt);
  }
  void TearDown() override {
    OffscreenFixture::TearDown();
    database.reset();
    std::filesystem::remove_all(data);
  }

  // The first active object of that name in the loaded scenes, depth first.
  engine::GameObject* Find(std::string_view name) {
    for (auto& scene : rt.scenes())
      for (engine::GameObject* root : scene->rootObjects())
        if (engine::GameObject* g = FindActive(root, name)) return g;
    return nullptr;
  }
  engine::Button* FindButton(std::string_view name) {
    engine::GameObject* g = Find(name);
    return g ? g->GetComponent<engine::Button>() : nullptr;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) rt.Frame(1.0 / 60);
  }
  // A finger's tap (press and release) at the centre of the element, delivered next frame.
  void TapOn(const engine::GameObject& g) {
    auto* r = static_cast<engine::RectTransform*>(g.transform());
    rt.Service<engine::EventSystem>().Tap(engine::EventSystem::ScreenPointOf(g, r->rect().center()));
  }

  std::filesystem::path data;
  std::unique_ptr<engine::AssetDatabase> database;

 private:
  static engine::GameObject* FindActive(engine::GameObject* g, std::string_view name) {
    if (!g->activeInHierarchy()) return nullptr;
    if (g->name() == name) return g;
    for (engine::Transform* child : g->transform()->children())
      if (engine::GameObject* found = FindActive(child->gameObject(), name)) return found;
    return nullptr;
  }
};

}  // namespace frontend_test
