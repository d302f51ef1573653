// Keys, the pad's stand-ins and taps on the real game's screens (offscreen, through SDL's
// queue): a key acts on what the screen in view offers, never kicks behind a menu, and no
// press made during a screen's transition or while paused reaches the kick.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/KeyFocus.h"
#include "game/Systems/Input/CustomInput.h"
#include "game/Systems/UI/UIState.h"
#include "game/Systems/UI/UISystem.h"
#include "tests/frontend/ContentFixture.h"

namespace frontend_test {
namespace {

using namespace engine;
using Orvane::Systems::UI::UIState;
using Orvane::Systems::UI::UISystem;

// Sends real SDL events through the frontend and counts the presses that reach the kick's input
// asset, so a case can tell a press taken by a button or dropped from one that would kick.
class GameInput : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    if (IsSkipped()) return;
    input = rt.FindAsset<CustomInput>("TapInput");
    ASSERT_NE(input, nullptr);
    input->onPointerDown.Add(Delegate<>::Function([this] { ++kickPresses; }));
    ui = rt.FindAsset<UISystem>("UISystem");
    ASSERT_NE(ui, nullptr);
    Run(45);  // the initial screen in place
    // Events left over from opening the window would otherwise be delivered along with the first
    // key or click of the case.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  std::string Screen() const { return ui->CurrentState ? ui->CurrentState->name() : "(none)"; }
  // Press and release are queued together and delivered in one pump, so a key is never held across
  // frames.
  void Key(SDL_Keycode key, Uint16 mod = 0) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = key;
      e.key.keysym.mod = mod;
      // SDL returns 1 only for an event that was queued; 0 means a filter dropped it, and a
      // negative number is an error.
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    Deliver();
  }
  void Click(Vector2 screen) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(screen.x);
      // SDL counts y down from the top, while the engine counts it up from the bottom: in a window
      // 480 high, 120 becomes 360.
      e.button.y = static_cast<int>(Canvas::screenSize().y - screen.y);
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    Deliver();
  }
  void Deliver() {
    // The pause is asked about after the pump, so an event that pauses is followed by no game
    // frame, and one that resumes is followed by one, in which a leaked press would show.
    ASSERT_TRUE(view->PumpEvents());
    if (!view->paused()) Run(1);
  }
  std::string Focused() {
    Button* b = rt.Service<KeyFocus>().Current();
    return b ? b->gameObject()->name() : "(none)";
  }

  CustomInput* input = nullptr;
  UISystem* ui = nullptr;
  int kickPresses = 0;
};

TEST_P(GameInput, SpaceOnTheInitialAndUpgradesScreensPressesTheFocusedButtonAndNeverKicks) {
  EXPECT_EQ(Focused(), "StartButton") << "the initial screen's primary button";
  Key(SDLK_SPACE);
  EXPECT_TRUE(rt.Service<KeyFocus>().ringVisible());
  EXPECT_EQ(Screen(), "Gameplay") << "Space pressed PLAY";
  EXPECT_EQ(kickPresses, 0) << "and kicked nothing behind the menu";

  rt.FindAsset<UIState>("Upgrades")->Activate();
  Run(45);
  EXPECT_EQ(Focused(), "StartButton") << "the upgrades screen's primary button";
  Key(SDLK_RIGHT);
  EXPECT_EQ(Focused(), "PowerUpgrade") << "the focus wraps round to the first card";
  Key(SDLK_TAB);
  EXPECT_EQ(Focused(), "MultiplierUpgrade");
  // Shift+Tab steps back to the first card, so Return presses PowerUpgrade and Left then wraps
  // round to the start button.
  Key(SDLK_TAB, KMOD_LSHIFT);
  Key(SDLK_RETURN);  // buys nothing without currency, and stays on the screen
  EXPECT_EQ(Screen(), "Upgrades");
  EXPECT_EQ(kickPresses, 0);
  Key(SDLK_LEFT);
  EXPECT_EQ(Focused(), "StartButton");
  Key(SDLK_SPACE);
  EXPECT_EQ(Screen(), "Gameplay");
  EXPECT_EQ(kickPresses, 0);

  Run(45);  // the gameplay screen in place: now the key is the kick's tap
  EXPECT_EQ(Focused(), "(none)") << "the play screen offers no button";
  Key(SDLK_SPACE);
  EXPECT_EQ(kickPresses, 1);
}

TEST_P(GameInput, ASecondTapWithinTheTransitionAfterPlayDoesNotKick) {
  Vector2 centre = Canvas::screenSize() * 0.5f;
  for (int ms : {100, 250}) {
    SCOPED_TRACE(std::to_string(ms) + " ms after PLAY");
    rt.FindAsset<UIState>("Upgrades")->Activate();
    Run(45);
    TapOn(*Find("StartButton"));
    Run(1);
    ASSERT_EQ(Screen(), "Gameplay");
    // One frame has run since the tap and Click() runs one more after its events: for 100 ms this
    // runs 100 * 60 / 1000 - 1 = 5, so the click arrives after 6 frames, and for 250 ms after 15.
    Run(ms * 60 / 1000 - 1);
    Click(centre);
    // Further frames give a press that was kept back, rather than dropped, the chance to be
    // counted.
    Run(2);
    EXPECT_EQ(kickPresses, 0) << "a press during the screen's transition is dropped, not kept";
  }
  Run(30);
  Click(centre);
  // The count is not reset between the rounds, so exactly 1 also confirms that neither early click
  // arrived late.
  EXPECT_EQ(kickPresses, 1) << "once the screen is in place a tap kicks";
}

TEST_P(GameInput, ATapWhilePausedResumesAndIsDropped) {
  TapOn(*Find("StartButton"));
  Run(45);
  Vector2 centre = Canvas::screenSize() * 0.5f;
  Key(SDLK_ESCAPE);
  ASSERT_TRUE(view->paused());
  Click(centre);
  EXPECT_FALSE(view->paused()) << "a tap resumes";
  // The click's own delivery already ran one frame; these three would bring out a press put off
  // until after the pause.
  Run(3);
  EXPECT_EQ(kickPresses, 0) << "and goes no further";

  Key(SDLK_ESCAPE);
  ASSERT_TRUE(view->paused());
  Key(SDLK_SPACE);
  EXPECT_FALSE(view->paused()) << "Space resumes too";
  EXPECT_EQ(kickPresses, 0);
  Click(centre);
  EXPECT_EQ(kickPresses, 1) << "after resuming, a tap kicks";
}

INSTANTIATE_TEST_SUITE_P(Gl, GameInput, ::testing::Values("core"));

}  // namespace
}  // namespace frontend_test
