/*
 * Breaks a floor into loose pieces on its one hit. OnHit checks CanReact, runs the base hit with
 * its dependents, turns the floor's collider off and then gives the pieces bodies.
 */
#include "game/Scripts/Obstacles/BreakableFloor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

namespace ov_thudder::Scripts::Obstacles {

void BreakableFloor::OnHit() {
  if (!CanReact()) return;
  BaseObstacle::OnHit();
  // Done before the pieces become dynamic, so that the floor's own collider does not hold them up.
  SwitchColliderOff();
  engine::Vector3 centre = transform()->position();
  for (auto& handle : _floorPieces) {
    engine::GameObject* piece = handle.get();
    // The body test also covers a piece listed twice: the second entry finds the body added for
    // the first and is skipped.
    if (!piece || piece->GetComponent<engine::Rigidbody>()) continue;
    auto* body = piece->AddComponent<engine::Rigidbody>();
    // The strength is drawn anew for each piece, so pieces equally far from the centre still part
    // unevenly.
    body->AddExplosionForce(engine::Random::Range(0.0f, 2.0f), centre, 1.0f, 0.0f, engine::ForceMode::Force);
  }
}

void BreakableFloor::VisitFields(engine::FieldVisitor& v) {
  BaseObstacle::VisitFields(v);
  v.Field("_floorPieces", _floorPieces);
}

}  // namespace ov_thudder::Scripts::Obstacles

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::Obstacles::BreakableFloor)
ENGINE_REGISTER_TYPE_CHECK(ov_thudder::Scripts::Obstacles::BreakableFloor,
                           [](ov_thudder::Scripts::Obstacles::BreakableFloor& f, engine::ContentCheckContext& ctx) {
                             if (f.floorPieces().empty()) ctx.Fault(&f, "_floorPieces is empty");
                           })
