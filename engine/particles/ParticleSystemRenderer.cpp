#include "engine/particles/ParticleSystemRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"

ENGINE_REGISTER_TYPE(engine::ParticleSystemRenderer)

namespace engine {

ParticleSystem* ParticleSystemRenderer::system() const { return GetComponent<ParticleSystem>(); }

Bounds ParticleSystemRenderer::bounds() const {
  ParticleSystem* ps = system();
  if (!ps || ps->particleCount() == 0) return Bounds(transform()->position(), Vector3::zero());
  bool first = true;
  Bounds b;
  for (const Particle& p : ps->particles()) {
    Bounds one(ps->ToWorld(p.position), Vector3(p.size, p.size, p.size));
    if (first) b = one;
    else b.Encapsulate(one);
    first = false;
  }
  return b;
}

}  // namespace engine
