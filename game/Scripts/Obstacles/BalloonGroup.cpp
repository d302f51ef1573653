/*
 * Spreads one balloon's pop to the group: Awake adds Shake to the OnExplode of the listed
 * balloons, and a pop passes its position to Shake.
 */
#include "game/Scripts/Obstacles/BalloonGroup.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/Scripts/Obstacles/Balloon.h"

void BalloonGroup::Awake() {
  // A body without a Balloon is not listened to, but Shake still pushes it.
  for (auto& body : _balloons)
    if (engine::Rigidbody* b = body.get())
      if (Balloon* balloon = b->GetComponent<Balloon>()) balloon->OnExplode.Add<&BalloonGroup::Shake>(this);
}

void BalloonGroup::Shake(engine::Vector3 explodePosition) {
  for (auto& body : _balloons)
    if (engine::Rigidbody* b = body.get())
      b->AddExplosionForce(kShakeForce, explodePosition, kShakeRadius, 0, engine::ForceMode::Force);
}

void BalloonGroup::VisitFields(engine::FieldVisitor& v) { v.Field("_balloons", _balloons); }

ENGINE_REGISTER_TYPE(BalloonGroup)
