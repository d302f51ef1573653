#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine
namespace Orvane::Systems::Audio {
class AudioData;
}
class PowerMeter;

// The bully. When created he sets his power meter swinging (StartMove(85, Kick)). Kick(m)
// cross-fades his animator into "Kick" over 0.1 s and, 0.6 s of game time later (a delayed
// call tied to nothing), plays the kick sound and particles and raises Thudder_Event with
// `_direction` × m. Parts destroyed meanwhile (the particles with the bully) are skipped; the
// event is raised regardless.
class BullyKick : public engine::Behaviour {
 public:
  static constexpr float kSwingDegrees = 85.0f;
  static constexpr float kKickDelay = 0.6f;
  static constexpr float kCrossFadeSeconds = 0.1f;

  void Awake() override;
  void VisitFields(engine::FieldVisitor& v) override;

  PowerMeter* powerMeter() const { return _powerMeter.get(); }
  engine::Vector3 direction() const { return _direction; }

 private:
  void Kick(float powerMultiplier);

  Orvane::Systems::Audio::AudioData* _audioData = nullptr;
  engine::Handle<PowerMeter> _powerMeter;
  engine::Handle<engine::ParticleSystem> _kickParticle;
  engine::Vector3 _direction;
  engine::Handle<engine::Animator> _animator;
};
