/*
 * Finds the particle system on the same object and computes a world-space box around its live
 * particles, reading them afresh on each call.
 */
#include "engine/particles/ParticleSystemRenderer.h"

#include "engine/core/GameObject.h"  // IWYU pragma: keep (defines the component lookups)
#include "engine/data/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Bounds.h"

ENGINE_REGISTER_TYPE(engine::ParticleSystemRenderer)

namespace engine {

ParticleSystem* ParticleSystemRenderer::system() const { return GetComponent<ParticleSystem>(); }

Bounds ParticleSystemRenderer::bounds() const {
  ParticleSystem* ps = system();
  // Returning early matters: with no particles the loop below would leave the box inside out.
  if (!ps || ps->particleCount() == 0) return Bounds(transform()->position(), Vector3::zero());
  // One pass over the particles with the emitter's frame read once.
  bool world = ps->settings().simulationSpace == ParticleSimulationSpace::World;
  // World particles are already placed, so origin and rotation are needed only for local ones.
  Vector3 origin = world ? Vector3::zero() : transform()->position();
  Quaternion rot = world ? Quaternion::identity() : transform()->rotation();
  // Starts inverted, so the first particle replaces both corners.
  Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (const Particle& p : ps->particles()) {
    Vector3 c = world ? p.position : origin + rot * p.position;
    // Half the size on each side: a particle of size 2 at x = 3 covers 2 to 4.
    float h = p.size * 0.5f;
    lo.x = c.x - h < lo.x ? c.x - h : lo.x;
    lo.y = c.y - h < lo.y ? c.y - h : lo.y;
    lo.z = c.z - h < lo.z ? c.z - h : lo.z;
    hi.x = c.x + h > hi.x ? c.x + h : hi.x;
    hi.y = c.y + h > hi.y ? c.y + h : hi.y;
    hi.z = c.z + h > hi.z ? c.z + h : hi.z;
  }
  return Bounds::FromMinMax(lo, hi);
}

}  // namespace engine
