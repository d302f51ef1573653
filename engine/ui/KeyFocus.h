#pragma once
#include <vector>

#include "engine/core/FrameService.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace engine {

class Button;
class GameObject;

// The focus that keys and a pad move between the buttons the screen in view offers, so that
// they act like a tap on what is shown and never on a screen that is gone or behind.
//
// A button is offered when it is active, enabled and interactable, its centre lies on the
// screen, and a tap there would reach it (EventSystem::Raycast finds one of its graphics or
// children first): a panel that is closed, moving or covered offers nothing. Offered buttons
// go in reading order (top to bottom, then left to right, rows 24 px high). The focus is
// re-checked on every question: a focused button no longer offered gives way to the first
// offered one marked defaultFocus (the screen's primary button), else to the first in order.
//
// `ringVisible` says whether the focus is shown: set when a key moves or uses the focus,
// cleared by a pointer press, so the ring shows only to someone steering with keys.
class KeyFocus : public FrameService {
 public:
  static KeyFocus& Get();

  // The focused button, or null when the screen offers none.
  Button* Current();
  // Moves the focus `step` places along the reading order (wrapping) and shows the ring.
  Button* Move(int step);
  // Where a tap on a button lands: the centre of its rectangle, in screen pixels.
  static Vector2 TapPointOf(const Button& button);
  // True when a tap at the screen point would reach `target` or a child of it.
  static bool Reachable(const GameObject& target, Vector2 screen);

  bool ringVisible() const { return _ringVisible; }
  void setRingVisible(bool b) { _ringVisible = b; }

 private:
  void Collect();

  Handle<Button> _focus;
  std::vector<Button*> _offered;  // scratch, kept between calls: no allocation per question
  bool _ringVisible = false;
};

}  // namespace engine
