/*
 * Caches its own transform in Awake, then copies the target's position in Update. Both handles are
 * resolved on each call, and a missing one skips the copy.
 */
#include "game/Scripts/Camera/ObjectFollower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"

void ObjectFollower::Awake() { _transform = transform(); }

void ObjectFollower::Update() {
  engine::Transform* self = _transform.get();
  engine::Transform* target = _target.get();
  if (self && target) self->setPosition(target->position());
}

void ObjectFollower::VisitFields(engine::FieldVisitor& v) { v.Field("_target", _target); }

ENGINE_REGISTER_TYPE(ObjectFollower)
