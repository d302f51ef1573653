/*
 * Holds the sub-panels tied to one sub-state and turns the system's selection notifications into
 * showing or hiding their content. Panels are matched by pointer on adding and removing, and
 * notifications arrive only between OnEnable and OnDisable.
 */
#include "game/Systems/UI/UISubState.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/UI/UISubBehaviour.h"
#include "game/Systems/UI/UISystem.h"

namespace Orvane::Systems::UI {

void UISubState::Register(UISubBehaviour* b) {
  // A repeated registration keeps the first stored index, even if the panel has since moved among
  // its siblings.
  for (auto& [h, index] : subBehaviours)
    if (h.get() == b) return;
  subBehaviours.emplace_back(b, b->transform()->GetSiblingIndex());
}

void UISubState::UnRegister(UISubBehaviour* b) {
  std::erase_if(subBehaviours, [b](const auto& e) { return e.first.get() == b; });
}

int UISubState::FirstActiveIndex() const {
  int first = INT_MAX;
  for (auto& [h, index] : subBehaviours) first = std::min(first, index);
  return first;
}

void UISubState::OnEnable() {
  if (_system) _subscriptions.Add<&UISubState::OnSubStateChanged>(_system->onSubStateChanged, this);
}

void UISubState::OnDisable() { _subscriptions.Clear(); }

void UISubState::OnSubStateChanged(UISubState* selected) {
  // Over a copy: showing or hiding content may register or unregister sub-panels.
  auto entries = subBehaviours;
  // A panel unregistered during this loop still gets its call; one registered during it does not.
  for (auto& [h, index] : entries) {
    UISubBehaviour* b = h.get();
    if (!b) continue;
    if (selected == this)
      b->ActivateContent();
    else
      b->DeactivateContent();
  }
}

void UISubState::VisitFields(engine::FieldVisitor& v) { v.Field("_system", _system); }

}  // namespace Orvane::Systems::UI

ENGINE_REGISTER_TYPE(Orvane::Systems::UI::UISubState)
