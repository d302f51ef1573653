#pragma once
#include <string>

namespace engine {
class GameObject;
}

namespace Orvane::Systems::Utility {

// Scene-object helpers. Every destruction is deferred to the end of the frame. A missing
// object throws std::invalid_argument (Destroy of nothing does nothing).
struct SceneObjectExtensions {
  static void Destroy(engine::GameObject* object);
  static void DestroyImmediate(engine::GameObject* object);
  static void DestroyAllChildren(engine::GameObject* object);
  // Last child first.
  static void DestroyImmediateAllChildren(engine::GameObject* object);
  // Moves the child at each index in turn to a random sibling index.
  static void ShuffleChildren(engine::GameObject* object);
  // "Root -> ... -> object".
  static std::string Hierarchy(const engine::GameObject* object);
};

}  // namespace Orvane::Systems::Utility
