/*
 * Searches the loaded scenes' object trees for an active object by name, and works out the screen
 * point of an object's centre.
 */
#include "app/PilotSceneLookup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace thudder {
namespace {

engine::GameObject* FindActive(engine::GameObject* g, std::string_view name) {
  // An inactive object ends the search of its whole subtree, since nothing below it can be active
  // in the hierarchy.
  if (!g->activeInHierarchy()) return nullptr;
  if (g->name() == name) return g;
  for (engine::Transform* child : g->transform()->children())
    if (auto* found = FindActive(child->gameObject(), name)) return found;
  return nullptr;
}

}  // namespace

engine::GameObject* FindActive(engine::Runtime& rt, std::string_view name) {
  for (auto& scene : rt.scenes()) {
    if (!scene->isLoaded()) continue;
    for (engine::GameObject* root : scene->rootObjects())
      if (auto* found = FindActive(root, name)) return found;
  }
  return nullptr;
}

engine::Vector2 CentreOf(const engine::GameObject& g) {
  // Without a RectTransform the cast gives null and the local origin is used.
  auto* rect = dynamic_cast<engine::RectTransform*>(g.transform());
  return engine::EventSystem::ScreenPointOf(g, rect ? rect->rect().center() : engine::Vector2{});
}

}  // namespace thudder
