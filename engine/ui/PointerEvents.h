#pragma once
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

// What a pointer handler receives: screen positions in pixels, the movement since the last
// event, the pointer's id, and the objects the event system chose.
struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  Vector2 pressPosition;
  Vector2 delta;
  GameObject* pointerEnter = nullptr;  // top-most hit under the pointer
  GameObject* pointerPress = nullptr;  // receiver of the press
  GameObject* pointerDrag = nullptr;   // receiver of the drag
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;
};

// Handler interfaces a component implements to receive pointer events on its object (or on
// a descendant that has no handler of its own).
struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
