#pragma once
#include <string>

#include "engine/data/TemplateRef.h"
#include "game/Scripts/Obstacles/IHitable.h"

namespace ov_thudder::Scripts::Gameplay {

// A posed, non-physical figure that turns into a physical rag-doll when hit (once): a copy of
// `_ragDollTemplate` (which carries a Ragdoll) is made at the spawner's world position and
// rotation, attached under the spawner's parent keeping its world placement, takes the
// figure's pose bone by bone (Ragdoll::Set), and the spawner's object is destroyed. It is set
// off by a contact or an overlap with an object tagged `_onCollisionWithTag` (empty: any
// object), whatever the ground flag, or as a dependent of an obstacle. It fires no `onHit`
// and raises no obstacle-hit notification.
class RagDollSpawner : public Obstacles::IHitable {
 public:
  void OnHit() override;
  bool ragDollSpawned() const { return _ragDollSpawned; }
  const engine::TemplateRef& ragDollTemplate() const { return _ragDollTemplate; }

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void React(const engine::GameObject* other);

  std::string _onCollisionWithTag;
  engine::TemplateRef _ragDollTemplate;
  bool _ragDollSpawned = false;
};

}  // namespace ov_thudder::Scripts::Gameplay
