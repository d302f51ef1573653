/*
 * Turns hits on an obstacle into particle effects. Awake looks up the IHitable beside this
 * component, OnEnable subscribes SpawnParticle to its onHit, and each hit then makes one copy of
 * the template and moves it into place. The lookup has to come before the subscription, because
 * OnEnable uses only the handle that Awake stored.
 */
#include "game/Scripts/Obstacles/OnHitParticle.h"

#include "engine/core/GameObject.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "game/Scripts/Obstacles/IHitable.h"
#include "game/Scripts/Utils/TemplateSpawn.h"
#include "game/Systems/Core/Log.h"

namespace ov_thudder::Scripts::Obstacles {

void OnHitParticle::Awake() {
  _iHitable = GetComponent<IHitable>();
  if (!_iHitable)
    Orvane::Systems::Utility::Log::Error("OnHitParticle on '" + gameObject()->name() +
                                         "': the object carries nothing that can be hit");
}

void OnHitParticle::OnEnable() {
  // Without an IHitable nothing is subscribed, so after the error from Awake the component just
  // stays idle.
  if (IHitable* h = _iHitable.get()) _subscriptions.Add<&OnHitParticle::SpawnParticle>(h->onHit, this, h);
}

void OnHitParticle::OnDisable() { _subscriptions.Clear(); }

void OnHitParticle::SpawnParticle() {
  auto* effect =
      Utils::SpawnTemplateWith<engine::ParticleSystem>(_particle, transform(), this, "OnHitParticle", "_particle");
  if (!effect) return;
  engine::Transform* at = _particlePosition.get();
  // The position is set in world space after the spawn; with no _particlePosition the effect sits
  // at this object's own position.
  effect->transform()->setPosition(at ? at->position() : transform()->position());
}

void OnHitParticle::VisitFields(engine::FieldVisitor& v) {
  v.Field("_particlePosition", _particlePosition);
  v.Field("_particle", _particle);
}

}  // namespace ov_thudder::Scripts::Obstacles

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::Obstacles::OnHitParticle)
ENGINE_REGISTER_TYPE_CHECK(ov_thudder::Scripts::Obstacles::OnHitParticle,
                           [](ov_thudder::Scripts::Obstacles::OnHitParticle& p, engine::ContentCheckContext& ctx) {
                             ov_thudder::Scripts::Utils::CheckTemplateField<engine::ParticleSystem>(p, p.particle(),
                                                                                                    "_particle", ctx);
                             // Reports in the content check what Awake would otherwise log at run
                             // time; gameObject() is tested first because the lookup goes through
                             // it.
                             if (p.gameObject() &&
                                 !p.gameObject()->GetComponent<ov_thudder::Scripts::Obstacles::IHitable>())
                               ctx.Fault(&p, "the object carries nothing that can be hit (an obstacle)");
                           })
