#pragma once
// Template fields of level objects: a copy of a template that must carry a component on its
// root, made at run time, and the content check of such a field.
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace ov_thudder::Scripts::Utils {

namespace template_spawn_detail {
// "<Type> on '<object>': <field> <problem>", logged as an error.
void ReportSpawnFault(const engine::Component* owner, std::string_view ownerType, std::string_view field,
                      const std::string& problem);

// The root's T of a fresh copy (or the copy itself for GameObject); reports and destroys a
// copy without one.
template <class T>
T* Take(engine::GameObject* copy, const engine::TemplateRef& ref, const engine::Component* owner,
        std::string_view ownerType, std::string_view field) {
  if (!copy) {
    ReportSpawnFault(owner, ownerType, field, "names template '" + ref.name() + "', which cannot be built");
    return nullptr;
  }
  if constexpr (std::is_same_v<T, engine::GameObject>) {
    return copy;
  } else {
    T* it = copy->GetComponent<T>();
    if (!it) {
      ReportSpawnFault(
          owner, ownerType, field,
          "names template '" + ref.name() + "', whose root has no " + engine::field_detail::TypeDisplayName(typeid(T)));
      engine::Object::Destroy(copy);
    }
    return it;
  }
}
}  // namespace template_spawn_detail

// A copy of `ref` at a world position and rotation under `parent` (null: the scene root), and
// its root's component T. An empty field, a template with faults or a root without T is
// logged as an error naming the owner and the field, and gives null (a copy without T is
// destroyed again).
template <class T>
T* SpawnTemplateWith(engine::TemplateRef ref, engine::Vector3 position, engine::Quaternion rotation,
                     engine::Transform* parent, const engine::Component* owner, std::string_view ownerType,
                     std::string_view field) {
  if (!ref) {
    template_spawn_detail::ReportSpawnFault(owner, ownerType, field, "is not set");
    return nullptr;
  }
  return template_spawn_detail::Take<T>(engine::Instantiate(ref, position, rotation, parent), ref, owner, ownerType,
                                        field);
}

// The same with the template's own local placement under `parent`.
template <class T>
T* SpawnTemplateWith(engine::TemplateRef ref, engine::Transform* parent, const engine::Component* owner,
                     std::string_view ownerType, std::string_view field) {
  if (!ref) {
    template_spawn_detail::ReportSpawnFault(owner, ownerType, field, "is not set");
    return nullptr;
  }
  return template_spawn_detail::Take<T>(engine::Instantiate(ref, parent), ref, owner, ownerType, field);
}

// The content check of a template field: it is set, and (unless T is GameObject) the
// template's root carries a T.
template <class T>
void CheckTemplateField(const engine::Object& owner, const engine::TemplateRef& ref, std::string_view field,
                        engine::ContentCheckContext& ctx) {
  if (!ref) {
    ctx.Fault(&owner, std::string(field) + " is not set");
    return;
  }
  if constexpr (!std::is_same_v<T, engine::GameObject>) {
    engine::GameObject* root = ref.get()->prototype();
    if (root && !root->GetComponent<T>())
      ctx.Fault(&owner, std::string(field) + " names template '" + ref.name() + "', whose root has no " +
                            engine::field_detail::TypeDisplayName(typeid(T)));
  }
}

}  // namespace ov_thudder::Scripts::Utils
