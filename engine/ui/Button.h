#pragma once
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// A clickable element: fires onClick when pressed and released on it while interactable
// (its own flag and every canvas group above it).
class Button : public Behaviour, public IPointerClickHandler, public IPointerDownHandler, public IPointerUpHandler {
 public:
  CallbackList<> onClick;

  bool interactable() const { return _interactable; }
  void setInteractable(bool b) { _interactable = b; }
  bool IsInteractable() const;
  bool pressed() const { return _pressed; }

  void OnPointerClick(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  // Fires onClick as a click would (for code and tests).
  void Press();
  void VisitFields(FieldVisitor& v) override;

 private:
  bool _interactable = true;
  bool _pressed = false;
};

}  // namespace engine
