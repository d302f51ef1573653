#include "engine/physics/PhysicsSettings.h"

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Physics.h"

namespace engine {

void PhysicsSettings::OnEnable() { Physics::Get().setGravity(_gravity); }

void PhysicsSettings::VisitFields(FieldVisitor& v) { v.Field("gravity", _gravity); }

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::PhysicsSettings)
