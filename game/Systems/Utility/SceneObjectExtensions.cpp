/*
 * Destroys, shuffles and describes scene objects by walking their transforms. Both single-object
 * destroy methods make the same engine call, and the methods that clear the children call one of
 * them per child.
 */
#include "game/Systems/Utility/SceneObjectExtensions.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/Systems/Utility/RequireObject.h"

namespace Orvane::Systems::Utility {

using engine::GameObject;
using engine::Transform;

void SceneObjectExtensions::Destroy(GameObject* object) { engine::Object::Destroy(object); }

void SceneObjectExtensions::DestroyImmediate(GameObject* object) { engine::Object::Destroy(object); }

void SceneObjectExtensions::DestroyAllChildren(GameObject* object) {
  detail::Require(object, "DestroyAllChildren", "object");
  // This loop relies on destruction being deferred, since a child leaving the list at once could
  // disturb the iteration.
  for (Transform* child : object->transform()->children()) Destroy(child->gameObject());
}

void SceneObjectExtensions::DestroyImmediateAllChildren(GameObject* object) {
  detail::Require(object, "DestroyImmediateAllChildren", "object");
  const auto& children = object->transform()->children();
  // The test runs before the decrement, so an empty list is skipped although the index is
  // unsigned.
  for (size_t i = children.size(); i-- > 0;) DestroyImmediate(children[i]->gameObject());
}

void SceneObjectExtensions::ShuffleChildren(GameObject* object) {
  Transform* t = detail::Require(object, "ShuffleChildren", "object")->transform();
  int n = t->childCount();
  for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->SetSiblingIndex(engine::Random::Range(0, n));
}

std::string SceneObjectExtensions::Hierarchy(const GameObject* object) {
  std::vector<const GameObject*> chain;
  // Collected from the object up to its root and printed backwards; null gives an empty text.
  for (const GameObject* g = object; g; g = g->parentObject()) chain.push_back(g);
  std::string out;
  for (size_t i = chain.size(); i-- > 0;) {
    out += chain[i]->name();
    if (i) out += " -> ";
  }
  return out;
}

}  // namespace Orvane::Systems::Utility
