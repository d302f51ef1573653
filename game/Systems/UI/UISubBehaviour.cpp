/*
 * Registers a sub-panel with each non-null entry of activeSubStates on enabling and takes it out
 * again on disabling. In between, those sub-states call ActivateContent or DeactivateContent as
 * the selection changes.
 */
#include "game/Systems/UI/UISubBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/UI/UISubState.h"

namespace Orvane::Systems::UI {

void UISubBehaviour::OnEnable() {
  for (UISubState* s : activeSubStates)
    if (s) s->Register(this);
}

void UISubBehaviour::OnDisable() {
  for (UISubState* s : activeSubStates)
    if (s) s->UnRegister(this);
}

// isOpen is not consulted, so selecting the same sub-state again runs OnOpened again; the hook
// also runs when there is no content to show.
void UISubBehaviour::ActivateContent() {
  if (engine::GameObject* c = content.get()) c->SetActive(true);
  OnOpened();
}

void UISubBehaviour::DeactivateContent() {
  if (engine::GameObject* c = content.get()) c->SetActive(false);
  OnClosed();
}

void UISubBehaviour::VisitFields(engine::FieldVisitor& v) {
  v.Field("content", content);
  v.Field("activeSubStates", activeSubStates);
  v.Field("isOpen", isOpen);
}

}  // namespace Orvane::Systems::UI

ENGINE_REGISTER_TYPE(Orvane::Systems::UI::UISubBehaviour)
