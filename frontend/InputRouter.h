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
//   Space / Enter, pad A     a press when the key goes down and a release when it comes up,
//                            at the centre of the active input area (else of the screen)
// Window actions: Esc is Back; F11 or Alt+Enter toggles fullscreen; Ctrl+Q, closing the
// window or a quit request from the system is Quit; focus and minimising are reported too.
//
// Game controllers are opened as they are plugged in. Haptic outputs that allow rumble play
// on every open controller that has a rumble motor; without one nothing happens.
class InputRouter {
 public:
  enum class Action { None, Quit, Back, ToggleFullscreen, Pause, Resume, Resized };

  InputRouter(Window& window, engine::Runtime& runtime);
  ~InputRouter();
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

  Action Handle(const SDL_Event& event);

  // Where keys and the pad tap: the centre of the active input area, else of the screen.
  engine::Vector2 TapPoint() const;
  int controllerCount() const { return static_cast<int>(_controllers.size()); }

 private:
  engine::Vector2 FromWindow(int x, int y) const;
  engine::Vector2 FromTouch(float x, float y) const;
  int FingerPointer(int64_t finger, bool create);
  void Rumble(float strength, float seconds);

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
};

}  // namespace frontend
