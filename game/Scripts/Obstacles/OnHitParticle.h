#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"
#include "engine/data/TemplateRef.h"

namespace engine {
class Transform;
}

namespace ov_thudder::Scripts::Obstacles {

class IHitable;

// Spawns a hit effect each time the IHitable on the same object is hit: a copy of the
// particle-system template `_particle` under this object, moved to the world position of
// `_particlePosition`. The copy plays and ends as its template is set up. Listens from its
// activation to its deactivation.
class OnHitParticle : public engine::Behaviour {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;
  const engine::TemplateRef& particle() const { return _particle; }

 private:
  void SpawnParticle();

  engine::Handle<engine::Transform> _particlePosition;
  engine::TemplateRef _particle;
  engine::Handle<IHitable> _iHitable;
  engine::Subscriptions<1> _subscriptions;
};

}  // namespace ov_thudder::Scripts::Obstacles
