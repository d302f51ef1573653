#pragma once
#include <vector>

#include "engine/core/FrameService.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Graphic;

// Delivers pointer input to canvas elements. The frontend (or code, headless and in tests)
// queues raw pointer events in screen pixels; at the input phase of the next frame each is
// hit-tested against the active canvases and sent to the handlers:
//   press   -> IPointerDownHandler on the top-most hit element or its nearest ancestor
//   release -> IPointerUpHandler on the pressed element; IPointerClickHandler when the release
//              lands on the element that took the press
//   move    -> IBeginDragHandler once past the drag threshold, then IDragHandler; the release
//              ends the drag with IEndDragHandler
// The top-most element is the last drawn: later canvases by sorting order, later siblings and
// deeper children on top. Graphics that do not catch hits, and subtrees under a canvas group
// that blocks nothing, are passed through.
class EventSystem : public FrameService {
 public:
  enum class Kind { Down, Up, Move };
  struct RawEvent {
    Kind kind;
    int pointerId;
    Vector2 position;
  };

  static EventSystem& Get();

  void Queue(Kind kind, Vector2 screen, int pointerId = 0) { _queue.push_back({kind, pointerId, screen}); }
  void Press(Vector2 screen, int pointerId = 0) { Queue(Kind::Down, screen, pointerId); }
  void Release(Vector2 screen, int pointerId = 0) { Queue(Kind::Up, screen, pointerId); }
  void Move(Vector2 screen, int pointerId = 0) { Queue(Kind::Move, screen, pointerId); }
  // A press and a release at one point.
  void Tap(Vector2 screen, int pointerId = 0) {
    Press(screen, pointerId);
    Release(screen, pointerId);
  }
  // Drops the queued events and ends the pointer in progress without a click (its pressed
  // element gets the release, a drag its end): when the game pauses, nothing pressed before
  // carries over into the time after.
  void CancelPointer();
  // Taps at the centre of the button's rectangle, through hit testing like a finger.
  void TapButton(const Button& button);

  // The top-most graphic that catches a hit at the screen point, or null.
  Graphic* Raycast(Vector2 screen) const;
  // The screen position of a point given in an element's local space.
  static Vector2 ScreenPointOf(const GameObject& g, Vector2 local);

  float dragThreshold() const { return _dragThreshold; }
  void setDragThreshold(float px) { _dragThreshold = px; }
  bool pointerPressed() const { return _pressed; }

  void DeliverInput() override;
  int order() const override { return -100; }

 private:
  void Process(const RawEvent& e);

  mutable std::vector<Canvas*> _canvasScratch;
  mutable std::vector<Graphic*> _drawnScratch;
  std::vector<RawEvent> _queue;
  std::vector<RawEvent> _delivering;
  PointerEventData _data;
  engine::Handle<GameObject> _press, _drag;
  bool _pressed = false;
  int _pointerId = 0;
  float _dragThreshold = 10.0f;
};

}  // namespace engine
