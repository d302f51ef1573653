#pragma once
#include "engine/particles/ParticleSystem.h"
#include "game/Systems/Core/Pools/ComponentPool.h"

// A pool of particle systems that stay active all the time, in and out of the pool: whoever
// takes one places it, plays it and returns it once its effect is over.
class ParticleSystemPool : public ComponentPool<engine::ParticleSystem> {
 public:
  void ActivateObject(engine::ParticleSystem*) override {}
  void ResetObject(engine::ParticleSystem*) override {}
};
