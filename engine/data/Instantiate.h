#pragma once
// Instantiate: deep copies of templates and live objects.
//
// The copy is built detached (no hooks run), its stored fields are copied with references
// inside the copied tree pointed at the copies (references to outside objects and to assets are
// kept), and it is then placed: Awake and OnEnable of its active components run inside the call,
// in hierarchy order; Start runs before their first Update.
#include <memory>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/data/FieldCopy.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct ClonedTree {
  std::unique_ptr<GameObject> root;  // detached
  ObjectRemap map;                   // original object/component -> its copy
};

// A detached deep copy of `original` and its descendants: names, tags, active flags, transforms
// (local values and their stored fields), components of registered types with their enabled flags
// and stored fields. Components of unregistered types cannot be created by type and are left
// out with an error line.
ClonedTree CloneDetached(GameObject& original);

// A copy under `parent` with the original's local position, rotation and scale; without a
// parent, at the scene root with the original's world position, rotation and scale.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
// A copy at a world position and rotation, under `parent` (null: the active scene's root).
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// The same for templates. Null (with an error line) when the template has faults.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
GameObject* Instantiate(const Template& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
GameObject* Instantiate(TemplateRef original, Transform* parent = nullptr);
GameObject* Instantiate(TemplateRef original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

namespace instantiate_detail {
// Copies the object of `original` and returns the copy of `original` itself.
Component* InstantiateComponent(Component* original, const Vector3* position, const Quaternion* rotation,
                                Transform* parent);
}  // namespace instantiate_detail

// Copies the game object of a component and returns the copy of that component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T* original, Transform* parent = nullptr) {
  return static_cast<T*>(instantiate_detail::InstantiateComponent(original, nullptr, nullptr, parent));
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T* original, Vector3 position, Quaternion rotation,
                                                        Transform* parent = nullptr) {
  return static_cast<T*>(instantiate_detail::InstantiateComponent(original, &position, &rotation, parent));
}

}  // namespace engine
