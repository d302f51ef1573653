#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class ParticleSystemRenderer;

// A value drawn uniformly between min and max for each new particle (equal ends: a constant).
struct ParticleRange {
  float min = 0;
  float max = 0;
  void VisitFields(FieldVisitor& v) {
    v.Field("min", min);
    v.Field("max", max);
  }
};

// A colour between two colours, one random blend factor for all channels.
struct ParticleColorRange {
  Color min = Color::white();
  Color max = Color::white();
  void VisitFields(FieldVisitor& v) {
    v.Field("min", min);
    v.Field("max", max);
  }
};

// `count` particles at `time` seconds into each cycle of the system, repeated `cycles` times
// `interval` seconds apart.
struct ParticleBurst {
  float time = 0;
  int32_t count = 30;
  int32_t cycles = 1;
  float interval = 0.01f;
  void VisitFields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("count", count);
    v.Field("cycles", cycles);
    v.Field("interval", interval);
  }
};

enum class ParticleSimulationSpace : int32_t { Local, World };
// Where particles start and which way they fly, in the emitter's frame: a ball, the half ball in
// front of it (+z), or a cone about +z with `shapeAngle` degrees and a base of `shapeRadius`.
enum class ParticleShape : int32_t { Sphere, Hemisphere, Cone };
// What happens to the object once the system has played out (emission over, no particle left).
enum class ParticleStopAction : int32_t { None, Disable, Destroy };
enum class ParticleStopBehavior : int32_t { StopEmitting, StopEmittingAndClear };

// The authored settings of a particle system.
struct ParticleSystemSettings {
  float duration = 5;  // seconds of one cycle
  bool looping = true;
  bool playOnAwake = true;  // plays whenever the object is enabled
  ParticleRange startLifetime{5, 5};
  ParticleRange startSpeed{5, 5};
  ParticleRange startSize{1, 1};
  ParticleColorRange startColor;
  float gravityModifier = 0;    // multiplies ParticleSystem::gravity
  int32_t maxParticles = 1000;  // the buffer is allocated once for this many
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  float rateOverTime = 10;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25;
  float shapeRadius = 1;
  ParticleStopAction stopAction = ParticleStopAction::None;
  bool useUnscaledTime = false;  // otherwise game time (slow motion slows the particles)
  int32_t randomSeed = 0;        // 0: a seed of the system's own
};

// One live particle. Positions and velocities are in world space for world simulation, else in
// the emitter's frame (its position and rotation; scale is not applied).
struct Particle {
  Vector3 position;
  Vector3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Color color = Color::white();
};

// A CPU particle simulation that the frontend draws (through the ParticleSystemRenderer on the
// same object, whose property block tints the particles). The system advances in its Update, in
// game time unless it uses unscaled time. Per step: live particles age, fall by gravity and move;
// then new ones are emitted for the step's interval of the cycle (rate over time and bursts), at
// age 0. The particle buffer is allocated once for maxParticles: steady play allocates nothing.
//
// States: Play starts a cycle from time 0 (no effect while already playing). A looping system
// emits until Stop; a non-looping one stops emitting after `duration`. isPlaying stays true until
// emission is over and the last particle has died, or until Stop. When a played system has
// played out (nothing emitting, no particle left) its stop action runs.
class ParticleSystem : public Component {
 public:
  // World gravity for gravityModifier (the same for every system).
  static Vector3 gravity;

  ParticleSystemSettings& settings() { return _settings; }
  const ParticleSystemSettings& settings() const { return _settings; }
  float duration() const { return _settings.duration; }

  // With children, also the systems on descendant objects.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Emits `count` particles now (as many as fit).
  void Emit(int count);
  // Advances the simulation by `dt` seconds (Update calls it with the frame's step).
  void Simulate(float dt);

  bool isPlaying() const { return _playing; }
  bool isEmitting() const { return _emitting; }
  // Playing or still showing particles.
  bool IsAlive() const { return _playing || _count > 0; }
  bool isStopped() const { return !IsAlive(); }
  // Seconds into the current cycle.
  float time() const { return _time; }
  int particleCount() const { return static_cast<int>(_count); }
  std::span<const Particle> particles() const { return {_particles.data(), _count}; }
  // A particle position in world space.
  Vector3 ToWorld(Vector3 p) const;
  ParticleSystemRenderer* particleRenderer() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  void PlaySelf();
  void StopSelf(ParticleStopBehavior behavior);
  void EnsureCapacity();
  void EmitOne();
  void EmitForInterval(float from, float to);
  float NextFloat();  // [0, 1)
  float Draw(const ParticleRange& r) { return r.min + (r.max - r.min) * NextFloat(); }
  Vector3 RandomDirection();
  template <class F>
  void ForEachSystem(bool withChildren, F&& f);

  ParticleSystemSettings _settings;
  std::vector<Particle> _particles;
  size_t _count = 0;
  std::vector<int32_t> _burstCyclesDone;
  float _time = 0;
  float _emitCarry = 0;
  uint64_t _rng = 0;
  bool _playing = false;
  bool _emitting = false;
  bool _played = false;  // played since the last time it played out
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::ParticleSimulationSpace> {
  static constexpr engine::EnumEntry entries[] = {{"Local", 0}, {"World", 1}};
};
template <>
struct engine::EnumNames<engine::ParticleShape> {
  static constexpr engine::EnumEntry entries[] = {{"Sphere", 0}, {"Hemisphere", 1}, {"Cone", 2}};
};
template <>
struct engine::EnumNames<engine::ParticleStopAction> {
  static constexpr engine::EnumEntry entries[] = {{"None", 0}, {"Disable", 1}, {"Destroy", 2}};
};
