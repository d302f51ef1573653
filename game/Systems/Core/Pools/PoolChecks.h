#pragma once
#include <string>
#include <typeinfo>

#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "game/Systems/Core/Pools/ObjectPool.h"

// The content check of a pool asset: its template is set and carries the pooled component on
// its root. Concrete pools register it:
//   ENGINE_REGISTER_TYPE_CHECK(TransformPool, CheckPool<engine::Transform>)
template <class T>
void CheckPool(ObjectPool<T>& pool, engine::ContentCheckContext& ctx) {
  if (!pool.templateRef) {
    ctx.Fault(&pool, "template is not set");
    return;
  }
  engine::GameObject* root = pool.templateRef.get()->prototype();
  if (!root) return;  // the template's own faults are reported with it
  if constexpr (!std::is_same_v<T, engine::GameObject>) {
    if (!root->GetComponent<T>())
      ctx.Fault(&pool, "template '" + pool.templateRef.name() + "' has no " +
                           engine::field_detail::TypeDisplayName(typeid(T)) + " on its root object");
  }
}
