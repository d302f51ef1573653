/*
 * Walks from an object up through its parents, combining the enabled groups on the way; the
 * yes-or-no questions end at the first group that refuses.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

// Without groups the result is 1; alphas of 0.5 on parent and child give 0.25.
float CanvasGroup::EffectiveAlpha(const GameObject* g) {
  float a = 1;
  for (; g; g = g->parentObject())
    for (auto& c : g->components())
      if (auto* cg = dynamic_cast<CanvasGroup*>(c.get()); cg && cg->enabled()) a *= cg->_alpha;
  return a;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* g) {
  for (; g; g = g->parentObject())
    for (auto& c : g->components())
      if (auto* cg = dynamic_cast<CanvasGroup*>(c.get()); cg && cg->enabled() && !cg->_blocksRaycasts) return false;
  return true;
}

bool CanvasGroup::Interactable(const GameObject* g) {
  for (; g; g = g->parentObject())
    for (auto& c : g->components())
      if (auto* cg = dynamic_cast<CanvasGroup*>(c.get()); cg && cg->enabled() && !cg->_interactable) return false;
  return true;
}

}  // namespace engine
