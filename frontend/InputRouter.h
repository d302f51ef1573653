#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"

union SDL_Event;

namespace engine {
class Runtime;
}

namespace frontend {

class Window;

// Turns SDL input into the engine's pointer events and the window's own actions.
//
// Pointers, in screen pixels from the lower-left corner (what the canvas uses):
//   mouse (left button)      pointer 0: press, release, moves while pressed (drags)
//   touch (SDL finger)       pointers 1..: the same per finger; the event system honours
//                            multi-touch off (a second finger is ignored while one is down)
//   Space / Enter, pad A     a tap on what the screen in view offers: the focused button
//                            (KeyFocus) when there is one, else the play screen's input area
//                            when a tap at its centre reaches it, else nothing. The press
//                            goes at key down, the release at key up, at the same point.
//   arrows, Tab, pad d-pad   move the focus (Shift+Tab, left and up go back)
// While the game is paused (setPaused) nothing reaches the game: a press (mouse, finger, Space,
// Enter, A) is reported as Tap, for the frontend to resume on, and the rest is dropped.
// Window actions: Esc and pad B are Back; F11 or Alt+Enter toggles fullscreen; Ctrl+Q, closing
// the window or a quit request from the system is Quit; focus and minimising are reported too.
//
// Game controllers are opened as they are plugged in. Haptic outputs that allow rumble play
// on every open controller that has a rumble motor; without one nothing happens.
class InputRouter {
 public:
  enum class Action { None, Quit, Back, ToggleFullscreen, Pause, Resume, Resized, Tap };

  InputRouter(Window& window, engine::Runtime& runtime);
  ~InputRouter();
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

  Action Handle(const SDL_Event& event);

  // While paused, presses become Action::Tap and nothing is queued for the game.
  void setPaused(bool paused) { _paused = paused; }
  int controllerCount() const { return static_cast<int>(_controllers.size()); }

 private:
  engine::Vector2 FromWindow(int x, int y) const;
  engine::Vector2 FromTouch(float x, float y) const;
  int FingerPointer(int64_t finger, bool create);
  void Rumble(float strength, float seconds);
  // A key or pad press (down) or release: a tap on what the screen offers (see above).
  Action KeyTap(bool down);
  // A key or pad move of the focus.
  void MoveFocus(int step);

  Window& _window;
  engine::Runtime& _runtime;
  std::vector<void*> _controllers;  // SDL_GameController*
  struct Finger {
    int64_t id;
    int pointer;
  };
  std::vector<Finger> _fingers;
  bool _mouseDown = false;
  bool _keyDown = false;
  bool _keyPressed = false;  // a key's press went to the game: its release goes to the same point
  engine::Vector2 _keyPoint;
  bool _paused = false;
};

}  // namespace frontend
