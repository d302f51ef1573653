#pragma once
// A frontend on SDL's offscreen driver over a fresh runtime, parameterised by the GL flavour
// ("core": OpenGL 3.3 core, "es": OpenGL ES 3.0). Cases are skipped, with the reason, only
// where no GL context can be created at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "frontend/Frontend.h"
#include "frontend/Window.h"

namespace frontend_test {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

class OffscreenFixture : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    setenv("THUDDER_GL", GetParam(), 1);
    frontend::Frontend::Settings s;
    s.width = windowWidth;
    s.height = windowHeight;
    s.offscreen = true;
    std::string error;
    view = frontend::Frontend::Open(s, rt, error);
    unsetenv("THUDDER_GL");
    if (!view) GTEST_SKIP() << "no GL context on the offscreen driver: " << error;
    ASSERT_EQ(view->window().isEs(), std::string(GetParam()) == "es");
  }
  void TearDown() override { view.reset(); }

  // Draws the scene as it is and reads it back. With $THUDDER_TEST_PICTURES set, the picture
  // is also written there (named after the case) for a person to look at.
  frontend::Picture Render() {
    view->Draw();
    frontend::Picture p = view->Capture();
    if (const char* dir = std::getenv("THUDDER_TEST_PICTURES")) {
      std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      for (char& c : name) c = c == '/' ? '_' : c;
      std::string error;
      frontend::WritePng(p, std::string(dir) + "/" + name + ".png", error);
    }
    return p;
  }
  // The pixel at (x, y) from the lower-left corner, as the engine counts screen pixels.
  static engine::Color Pixel(const frontend::Picture& p, float x, float y) {
    const uint8_t* px = p.At(static_cast<int>(x), p.height - 1 - static_cast<int>(y));
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1};
  }
  static engine::GameObject* MakeRect(const char* name, engine::Transform* parent) {
    return engine::GameObject::Create(name, parent, std::make_unique<engine::RectTransform>());
  }
  static engine::RectTransform* Rect(engine::GameObject* g) {
    return static_cast<engine::RectTransform*>(g->transform());
  }

  // The window's size; a fixture that needs another sets these in its constructor.
  int windowWidth = kWidth;
  int windowHeight = kHeight;
  engine::Runtime rt;
  std::unique_ptr<frontend::Frontend> view;
};

inline void ExpectColor(engine::Color got, engine::Color want, float tolerance, const char* where) {
  EXPECT_NEAR(got.r, want.r, tolerance) << where;
  EXPECT_NEAR(got.g, want.g, tolerance) << where;
  EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

}  // namespace frontend_test
