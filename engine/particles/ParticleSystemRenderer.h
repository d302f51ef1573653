#pragma once
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem;

// Draws the particles of the ParticleSystem on the same object as camera-facing quads of each
// particle's size, tinted by the particle colour and the material's (or property block's)
// "_Color".
class ParticleSystemRenderer : public Renderer {
 public:
  ParticleSystem* system() const;
  // The box around the live particles, each widened by its size (the emitter's position when
  // there is none).
  Bounds bounds() const override;
};

}  // namespace engine
