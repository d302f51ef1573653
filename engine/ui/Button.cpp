/*
 * Routes a pointer click and a direct Press() through one path, which does nothing unless the
 * button is active and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"  // IWYU pragma: keep (defines the component lookups)
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

bool Button::IsInteractable() const { return _interactable && CanvasGroup::Interactable(gameObject()); }

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  for (const PersistentCall& call : _persistentCalls) call.Invoke();
  onClick.FireLive();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }
// Sampled when the pointer goes down: turning the button off mid-press leaves pressed() true until
// the pointer goes up.
void Button::OnPointerDown(PointerEventData&) { _pressed = IsInteractable(); }
void Button::OnPointerUp(PointerEventData&) { _pressed = false; }

}  // namespace engine
