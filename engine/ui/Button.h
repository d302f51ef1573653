#pragma once
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// A clickable element: when pressed and released on it while interactable (its own flag and
// every canvas group above it), it calls the handlers stored in content ("onClick": methods of
// components, in their order), then the run-time list onClick. `defaultFocus` marks the
// screen's primary button, the one keys press before they move the focus (KeyFocus).
class Button : public Behaviour, public IPointerClickHandler, public IPointerDownHandler, public IPointerUpHandler {
 public:
  CallbackList<> onClick;

  bool interactable() const { return _interactable; }
  void setInteractable(bool b) { _interactable = b; }
  bool IsInteractable() const;
  bool defaultFocus() const { return _defaultFocus; }
  void setDefaultFocus(bool b) { _defaultFocus = b; }
  bool pressed() const { return _pressed; }

  void OnPointerClick(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  // Fires onClick as a click would (for code and tests).
  void Press();
  void VisitFields(FieldVisitor& v) override;

  const std::vector<PersistentCall>& persistentCalls() const { return _persistentCalls; }
  void AddPersistentCall(PersistentCall call) { _persistentCalls.push_back(std::move(call)); }

 private:
  bool _interactable = true;
  bool _defaultFocus = false;
  std::vector<PersistentCall> _persistentCalls;
  bool _pressed = false;
};

}  // namespace engine
