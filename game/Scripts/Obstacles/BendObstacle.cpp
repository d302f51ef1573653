/*
 * Adds a change of mesh shape to the base hit. The base OnHit does not test CanReact, so the
 * override does, and the bend happens once.
 */
#include "game/Scripts/Obstacles/BendObstacle.h"

#include "engine/core/GameObject.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/Systems/Core/Log.h"

void BendObstacle::OnHit() {
  if (!CanReact()) return;
  // CanReact has to be asked before this call, which sets `_wasHit` and would turn the answer to
  // false.
  BaseObstacle::OnHit();
  if (engine::SkinnedMeshRenderer* m = _mesh.get())
    m->SetBlendShapeWeight(0, 100);
  else
    Orvane::Systems::Utility::Log::Error("BendObstacle on '" + gameObject()->name() + "': _mesh is not set");
}

void BendObstacle::VisitFields(engine::FieldVisitor& v) {
  BaseObstacle::VisitFields(v);
  v.Field("_mesh", _mesh);
}

ENGINE_REGISTER_TYPE(BendObstacle)
ENGINE_REGISTER_TYPE_CHECK(BendObstacle, [](BendObstacle& o, engine::ContentCheckContext& ctx) {
  if (!o.mesh()) ctx.Fault(&o, "_mesh is not set");
})
