#pragma once
#include "engine/core/CallbackList.h"
#include "engine/core/DataAsset.h"
#include "engine/ui/PointerEvents.h"

namespace Orvane::Systems::Core::Events {
class SimpleEvent;
}

// The game's pointer input: the input area forwards every pointer notification to these
// lists, and gameplay listens here instead of to the platform. The asset keeps a count of
// pressed pointers (reset at the scene-created notification, never clamped) and a drag flag.
class CustomInput : public engine::DataAsset {
 public:
  engine::CallbackList<const engine::PointerEventData&> onDrag;
  engine::CallbackList<> onBeginDrag;
  engine::CallbackList<> onEndDrag;
  engine::CallbackList<> onPointerUp;
  engine::CallbackList<> onPointerDown;
  engine::CallbackList<> onClick;
  int32_t touchCount = 0;
  bool isDragging = false;

  // True exactly when one pointer is counted as pressed.
  bool IsPointerDown() const { return touchCount == 1; }

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

  Orvane::Systems::Core::Events::SimpleEvent* _sceneCreated = nullptr;

 private:
  void OnPointerDown() { ++touchCount; }
  void OnPointerUp() { --touchCount; }
  void OnBeginDrag() { isDragging = true; }
  void OnEndDrag() { isDragging = false; }
  void OnSceneCreated() { touchCount = 0; }
};
