/*
 * Swaps a standing figure for a rag-doll in the same pose. Collisions and triggers both pass
 * through React, which filters by tag, and end in OnHit, which can also be called directly and
 * then skips the filter. OnHit spawns the replacement, poses it from this figure's hierarchy and
 * then removes the figure.
 */
#include "game/Scripts/Gameplay/RagDollSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/Scripts/Gameplay/Ragdoll.h"
#include "game/Scripts/Utils/TemplateSpawn.h"

namespace ov_thudder::Scripts::Gameplay {

void RagDollSpawner::OnCollisionEnter(const engine::Collision& collision) { React(collision.gameObject); }

void RagDollSpawner::OnTriggerEnter(engine::Collider& other) { React(other.gameObject()); }

void RagDollSpawner::React(const engine::GameObject* other) {
  // With a tag set, a null object never matches.
  if (_onCollisionWithTag.empty() || (other && other->CompareTag(_onCollisionWithTag))) OnHit();
}

void RagDollSpawner::OnHit() {
  if (_ragDollSpawned) return;
  // Set before the spawn, so several contacts give one rag-doll and a failed spawn is not tried
  // again on the next contact.
  _ragDollSpawned = true;
  engine::Transform* t = transform();
  auto* ragdoll = Utils::SpawnTemplateWith<Ragdoll>(_ragDollTemplate, t->position(), t->rotation(), nullptr, this,
                                                    "RagDollSpawner", "_ragDollTemplate");
  if (!ragdoll) return;  // reported; the figure stays
  ragdoll->transform()->SetParent(t->parent(), true);
  // The pose is read from this figure's live transforms, so this has to come before the figure is
  // destroyed.
  ragdoll->Set(t);
  engine::Object::Destroy(gameObject());
}

void RagDollSpawner::VisitFields(engine::FieldVisitor& v) {
  v.Field("_onCollisionWithTag", _onCollisionWithTag);
  v.Field("_ragDollTemplate", _ragDollTemplate);
}

}  // namespace ov_thudder::Scripts::Gameplay

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::Gameplay::RagDollSpawner)
ENGINE_REGISTER_TYPE_CHECK(ov_thudder::Scripts::Gameplay::RagDollSpawner,
                           [](ov_thudder::Scripts::Gameplay::RagDollSpawner& s, engine::ContentCheckContext& ctx) {
                             ov_thudder::Scripts::Utils::CheckTemplateField<ov_thudder::Scripts::Gameplay::Ragdoll>(
                                 s, s.ragDollTemplate(), "_ragDollTemplate", ctx);
                           })
