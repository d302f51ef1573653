// Input through SDL on the offscreen driver: mouse, finger and key events pushed into SDL's
// queue reach the game's input area at the right canvas point; window actions are reported.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "frontend/InputRouter.h"
#include "game/Systems/Input/CustomInput.h"
#include "game/Systems/Input/InputArea.h"
#include "tests/frontend/OffscreenFixture.h"

namespace frontend_test {
namespace {

using namespace engine;

class SdlInput : public OffscreenFixture {
 protected:
  void SetUp() override {
    OffscreenFixture::SetUp();
    if (IsSkipped()) return;
    input = rt.AddAsset(std::make_unique<CustomInput>());
    input->onPointerDown.Add(engine::Delegate<>::Function([this] { ++downs; }));
    input->onClick.Add(engine::Delegate<>::Function([this] { ++clicks; }));
    GameObject* root = MakeRect("Canvas", nullptr);
    root->AddComponent<Canvas>()->setReferenceResolution({1080, 1920});
    // The input area covers the lower half of the screen only.
    GameObject* area = MakeRect("InputArea", root->transform());
    Rect(area)->setAnchorMin({0, 0});
    Rect(area)->setAnchorMax({1, 0.5f});
    Rect(area)->setSizeDelta({0, 0});
    area->AddComponent<Image>()->setColor({0, 0, 0, 0});
    area->AddComponent<InputArea>()->_customInput = input;
    rt.Frame(1.0 / 60);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(view->window().handle()));
    Push(e);
  }
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  void Key(Uint32 type, SDL_Keycode key, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    Push(e);
  }
  // Delivers what SDL queued and runs one frame.
  void Deliver() {
    ASSERT_TRUE(view->PumpEvents());
    rt.Frame(1.0 / 60);
  }

  CustomInput* input = nullptr;
  int downs = 0, clicks = 0;
};

TEST_P(SdlInput, MouseAndFingerPressesReachTheInputAreaOnlyInsideIt) {
  // Window points have their origin at the top-left: y = 400 is in the lower half.
  Mouse(SDL_MOUSEBUTTONDOWN, 135, 400);
  Mouse(SDL_MOUSEBUTTONUP, 135, 400);
  Deliver();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 1);

  Mouse(SDL_MOUSEBUTTONDOWN, 135, 60);  // upper half: no input area there
  Mouse(SDL_MOUSEBUTTONUP, 135, 60);
  Deliver();
  EXPECT_EQ(downs, 1);

  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.9f);
  Finger(SDL_FINGERUP, 7, 0.5f, 0.9f);
  Deliver();
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(clicks, 2);
}

TEST_P(SdlInput, SpaceAndEnterTapTheInputAreaOncePerPress) {
  Key(SDL_KEYDOWN, SDLK_SPACE);
  Key(SDL_KEYDOWN, SDLK_SPACE);  // held: no second press
  Key(SDL_KEYUP, SDLK_SPACE);
  Key(SDL_KEYDOWN, SDLK_RETURN);
  Key(SDL_KEYUP, SDLK_RETURN);
  Deliver();
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(clicks, 2);
}

TEST_P(SdlInput, WindowActionsComeFromTheirKeysAndCtrlQQuits) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  EXPECT_EQ(view->input().Handle(e), frontend::InputRouter::Action::Back);
  e.key.keysym.sym = SDLK_F11;
  EXPECT_EQ(view->input().Handle(e), frontend::InputRouter::Action::ToggleFullscreen);
  e.key.keysym.sym = SDLK_RETURN;
  e.key.keysym.mod = KMOD_LALT;
  EXPECT_EQ(view->input().Handle(e), frontend::InputRouter::Action::ToggleFullscreen);
  EXPECT_EQ(downs, 0) << "Alt+Enter is no tap";

  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  ASSERT_TRUE(view->PumpEvents());
  EXPECT_TRUE(view->paused());
  EXPECT_TRUE(rt.paused());
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  ASSERT_TRUE(view->PumpEvents());
  EXPECT_FALSE(rt.paused());

  Key(SDL_KEYDOWN, SDLK_q, KMOD_LCTRL);
  EXPECT_FALSE(view->PumpEvents());
}

INSTANTIATE_TEST_SUITE_P(Gl, SdlInput, ::testing::Values("core"));

}  // namespace
}  // namespace frontend_test
