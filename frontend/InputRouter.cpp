/*
 * Translates SDL events into game input. Handle sends pointer events to the EventSystem and focus
 * steps to KeyFocus, and returns as an Action what concerns the window or the pause state, for the
 * caller to carry out. Mouse and key taps share pointer 0, while fingers get numbers from 1. While
 * _paused is set, presses come back as Action::Tap instead of reaching the game. In the other
 * direction, a sink given to the haptics service drives the controllers' rumble and, in the
 * browser, vibration.
 */
#include "frontend/InputRouter.h"

#include <SDL2/SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"  // IWYU pragma: keep (defines the component lookups)
#include "engine/core/Runtime.h"
#include "engine/haptics/Haptics.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/RectTransform.h"
#include "frontend/Window.h"
#include "game/Systems/Input/InputArea.h"

namespace frontend {

namespace {

#ifdef __EMSCRIPTEN__
// The browser's vibration API, where the device has one. It has no strength: a pulse lasts
// its seconds scaled by its strength (a light impact is a 32 ms tap). Browsers refuse it
// before the player's first gesture, so it is not asked for until then.
bool CanVibrate() {
  return EM_ASM_INT({ return typeof navigator.vibrate == 'function' ? 1 : 0; }) != 0;
}
void Vibrate(const engine::HapticOutput& out) {
  // Half a millisecond is added so that the cast rounds: 0.1 s at strength 0.5 gives 50 ms.
  const int ms = static_cast<int>(out.seconds * out.strength * 1000 + 0.5f);
  EM_ASM(
      {
        if (navigator.userActivation && navigator.userActivation.hasBeenActive) navigator.vibrate($0);
      },
      ms);
}
#endif

}  // namespace

InputRouter::InputRouter(Window& window, engine::Runtime& runtime) : _window(window), _runtime(runtime) {
  _fingers.reserve(10);
  auto& haptics = _runtime.Service<engine::Haptics>();
#ifdef __EMSCRIPTEN__
  if (CanVibrate()) haptics.SetDevice({.impact = true, .vibration = true});
#endif
  // The sink captures this, so the destructor has to take it back before the router is gone.
  haptics.SetSink([this](const engine::HapticOutput& out) {
    if (out.rumble) Rumble(out.strength, out.seconds);
#ifdef __EMSCRIPTEN__
    if (out.effect != engine::HapticEffect::None) Vibrate(out);
#endif
  });
  // Opens the pads already connected. SDL may also announce them with a device-added event, and
  // Handle then drops the second reference.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i))
      if (SDL_GameController* c = SDL_GameControllerOpen(i)) _controllers.push_back(c);
}

InputRouter::~InputRouter() {
  // FindService may return null, so the service need not exist any more at this point.
  if (auto* haptics = _runtime.FindService<engine::Haptics>()) haptics->SetSink(nullptr);
  for (void* c : _controllers) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
}

void InputRouter::Rumble(float strength, float seconds) {
  // Both motors get the same level, scaled to 16 bits: strength 0.5 becomes 32767. Strengths
  // outside 0 to 1 are clamped and negative durations count as zero.
  auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
  auto ms = static_cast<Uint32>(std::max(0.0f, seconds) * 1000);
  for (void* c : _controllers) SDL_GameControllerRumble(static_cast<SDL_GameController*>(c), level, level, ms);
}

// Window coordinates are logical units with y growing downward, while the result is in pixels from
// the lower-left corner. In a window 960 units high with ratio 2, y = 100 becomes (960 - 100) * 2
// = 1720.
engine::Vector2 InputRouter::FromWindow(int x, int y) const {
  engine::Vector2 logical = _window.size();
  float ratio = _window.pixelRatio();
  return {static_cast<float>(x) * ratio, (logical.y - static_cast<float>(y)) * ratio};
}

// Touch positions are fractions of the window measured from the top: y = 0.25 on 1920 pixels
// becomes 1440 from the bottom.
engine::Vector2 InputRouter::FromTouch(float x, float y) const {
  engine::Vector2 pixels = _window.drawableSize();
  return {x * pixels.x, (1 - y) * pixels.y};
}

// Gives the pointer number of a finger, or -1 for an unknown one unless `create` is set. A new
// finger takes the lowest free number from 1: with 1 and 2 in use, lifting the first lets the next
// touch have 1 again.
int InputRouter::FingerPointer(int64_t finger, bool create) {
  for (const Finger& f : _fingers)
    if (f.id == finger) return f.pointer;
  if (!create) return -1;
  int pointer = 1;
  while (std::any_of(_fingers.begin(), _fingers.end(), [&](const Finger& f) { return f.pointer == pointer; }))
    ++pointer;
  _fingers.push_back({finger, pointer});
  return pointer;
}

// Turns a key or pad button into a press on the focused button or, with none, on the centre of the
// InputArea. The point is stored at the press and reused for the release, so both happen in the
// same place even if the focus moved in between.
InputRouter::Action InputRouter::KeyTap(bool down) {
  engine::EventSystem& events = _runtime.Service<engine::EventSystem>();
  if (!down) {
    // A down that pressed nothing, because of a pause or for lack of something to press, does not
    // set _keyPressed, so its up normally sends no release.
    if (_keyPressed) events.Release(_keyPoint, 0);
    _keyPressed = false;
    return Action::None;
  }
  if (_paused) return Action::Tap;
  engine::KeyFocus& focus = _runtime.Service<engine::KeyFocus>();
  if (engine::Button* button = focus.Current()) {
    // Key use shows the focus ring; a mouse press or a touch hides it again.
    focus.setRingVisible(true);
    _keyPoint = engine::KeyFocus::TapPointOf(*button);
  } else if (auto* area = _runtime.FindFirstObjectOfType<InputArea>()) {
    auto* rt = dynamic_cast<engine::RectTransform*>(area->transform());
    if (!rt) return Action::None;
    _keyPoint = engine::EventSystem::ScreenPointOf(*area->gameObject(), rt->rect().center());
    // The area gets no press when KeyFocus reports its centre as out of reach.
    if (!engine::KeyFocus::Reachable(*area->gameObject(), _keyPoint)) return Action::None;
  } else {
    return Action::None;
  }
  _keyPressed = true;
  events.Press(_keyPoint, 0);
  return Action::None;
}

void InputRouter::MoveFocus(int step) {
  if (!_paused) _runtime.Service<engine::KeyFocus>().Move(step);
}

InputRouter::Action InputRouter::Handle(const SDL_Event& e) {
  engine::EventSystem& events = _runtime.Service<engine::EventSystem>();
  switch (e.type) {
    case SDL_QUIT:
      return Action::Quit;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          return Action::Quit;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          return Action::Pause;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          return Action::Resume;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          return Action::Resized;
        default:
          return Action::None;
      }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL can also report touches as mouse events. Those are skipped here because the finger
      // events below already handle them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return Action::None;
      if (_paused) {
        // Forgetting the held button keeps motion after the pause from counting as a drag.
        _mouseDown = false;
        return e.type == SDL_MOUSEBUTTONDOWN ? Action::Tap : Action::None;
      }
      _mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
      if (_mouseDown) _runtime.Service<engine::KeyFocus>().setRingVisible(false);
      events.Queue(_mouseDown ? engine::EventSystem::Kind::Down : engine::EventSystem::Kind::Up,
                   FromWindow(e.button.x, e.button.y), 0);
      return Action::None;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && _mouseDown) events.Move(FromWindow(e.motion.x, e.motion.y), 0);
      return Action::None;
    case SDL_FINGERDOWN:
      // Returns before the finger is recorded, so a touch that began during the pause has no
      // pointer and its later motion and lift do nothing.
      if (_paused) return Action::Tap;
      _runtime.Service<engine::KeyFocus>().setRingVisible(false);
      events.Press(FromTouch(e.tfinger.x, e.tfinger.y), FingerPointer(e.tfinger.fingerId, true));
      return Action::None;
    case SDL_FINGERMOTION:
      if (int p = FingerPointer(e.tfinger.fingerId, false); p >= 0 && !_paused)
        events.Move(FromTouch(e.tfinger.x, e.tfinger.y), p);
      return Action::None;
    case SDL_FINGERUP:
      if (int p = FingerPointer(e.tfinger.fingerId, false); p >= 0) {
        if (!_paused) events.Release(FromTouch(e.tfinger.x, e.tfinger.y), p);
        // The finger is removed even while paused, when no release is sent; otherwise its pointer
        // number would stay taken.
        std::erase_if(_fingers, [&](const Finger& f) { return f.pointer == p; });
      }
      return Action::None;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      SDL_Keycode key = e.key.keysym.sym;
      Uint16 mods = e.key.keysym.mod;
      if (key == SDLK_SPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        // Returns before _keyDown is set, so the key-up of Alt+Enter is dropped by the next check.
        if (down && key != SDLK_SPACE && (mods & KMOD_ALT)) return Action::ToggleFullscreen;
        // Space and both Enter keys share one state: with Space held, a press of Enter is ignored,
        // and whichever key comes up first ends the press. Key repeats are dropped so that holding
        // a key is a single press.
        if (e.key.repeat || down == _keyDown) return Action::None;
        _keyDown = down;
        return KeyTap(down);
      }
      if (!down) return Action::None;
      // These keys are handled before the repeat check, so holding one keeps moving the focus.
      switch (key) {
        case SDLK_LEFT:
        case SDLK_UP:
          MoveFocus(-1);
          return Action::None;
        case SDLK_RIGHT:
        case SDLK_DOWN:
          MoveFocus(1);
          return Action::None;
        case SDLK_TAB:
          MoveFocus(mods & KMOD_SHIFT ? -1 : 1);
          return Action::None;
        default:
          break;
      }
      if (e.key.repeat) return Action::None;
      if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return Action::Back;
      if (key == SDLK_F11) return Action::ToggleFullscreen;
      if (key == SDLK_q && (mods & KMOD_CTRL)) return Action::Quit;
      return Action::None;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index, as SDL_GameControllerOpen expects. Opening a pad that is
      // already open returns the same pointer, which is how the search below recognises it.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        if (std::find(_controllers.begin(), _controllers.end(), c) == _controllers.end())
          _controllers.push_back(c);
        else
          SDL_GameControllerClose(c);  // already open: drop the extra reference
      }
      return Action::None;
    case SDL_CONTROLLERDEVICEREMOVED:
      // In this event `which` is an instance id, not a device index, so it is compared with the id
      // of each open pad. The match is closed inside the predicate, just before its pointer leaves
      // the list.
      std::erase_if(_controllers, [&](void* c) {
        auto* pad = static_cast<SDL_GameController*>(c);
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != e.cdevice.which) return false;
        SDL_GameControllerClose(pad);
        return true;
      });
      return Action::None;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
          // The pad's A shares the path of the Enter key but leaves _keyDown alone.
          return KeyTap(e.type == SDL_CONTROLLERBUTTONDOWN);
        case SDL_CONTROLLER_BUTTON_B:
          return e.type == SDL_CONTROLLERBUTTONDOWN ? Action::Back : Action::None;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
          // Acts on the press only, so one push of the pad moves the focus one step.
          if (e.type == SDL_CONTROLLERBUTTONDOWN) MoveFocus(-1);
          return Action::None;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
          if (e.type == SDL_CONTROLLERBUTTONDOWN) MoveFocus(1);
          return Action::None;
        default:
          return Action::None;
      }
    default:
      return Action::None;
  }
}

}  // namespace frontend
