/*
 * Simulates particles in a preallocated array whose first _count entries are the live ones. Update
 * drives Simulate, which ages and moves those entries and then passes slices of the cycle to
 * EmitForInterval, which creates particles through Emit and EmitOne. Play, Stop and Clear can fan
 * out over the hierarchy. The flags _playing, _emitting and _played track how far a run has come
 * and decide when the stop action fires. Random draws share _rng, seeded in Awake, so reordering
 * them changes what a fixed seed produces.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleSystemRenderer.h"

ENGINE_REGISTER_TYPE(engine::ParticleSystem)

namespace engine {

Vector3 ParticleSystem::gravity{0, -9.81f, 0};

namespace {
constexpr float kMinDuration = 0.01f;
// Burst times are compared with accumulated frame times; this absorbs the rounding.
constexpr float kTimeSlack = 1e-5f;

// Steps the state by a fixed odd constant and scrambles a copy of it, so zero or neighbouring
// seeds still give well-spread values.
uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void VisitSystems(Transform* t, void (*fn)(ParticleSystem*, void*), void* ctx) {
  for (Transform* child : t->children()) {
    // Skipping happens before the recursion, so an inactive child hides its whole subtree.
    if (!child->gameObject()->activeInHierarchy()) continue;
    if (auto* ps = child->gameObject()->GetComponent<ParticleSystem>()) fn(ps, ctx);
    VisitSystems(child, fn, ctx);
  }
}
}  // namespace

template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, F&& f) {
  f(this);
  if (!withChildren) return;
  VisitSystems(
      transform(), [](ParticleSystem* ps, void* ctx) { (*static_cast<F*>(ctx))(ps); }, &f);
}

void ParticleSystem::Play(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem* ps) { ps->PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForEachSystem(withChildren, [behavior](ParticleSystem* ps) { ps->StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem* ps) { ps->_count = 0; });
}

void ParticleSystem::PlaySelf() {
  // Only _playing blocks a restart: after a Stop that left particles flying, Play begins a new
  // cycle at time 0 and keeps them.
  if (_playing) return;
  EnsureCapacity();
  _playing = true;
  _emitting = true;
  _played = true;
  _time = 0;
  _emitCarry = 0;
  _burstCyclesDone.assign(_settings.bursts.size(), 0);
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
  // _played stays set, so Update keeps simulating until the leftover particles die and the stop
  // action can run.
  _playing = false;
  _emitting = false;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) _count = 0;
}

void ParticleSystem::EnsureCapacity() {
  auto cap = static_cast<size_t>(std::max<int32_t>(_settings.maxParticles, 0));
  if (_particles.size() != cap) {
    _particles.resize(cap);
    // Shrinking the buffer cuts off live particles at its end, so the count must follow or it
    // would reach past the array.
    _count = std::min(_count, cap);
  }
}

void ParticleSystem::Awake() {
  // The cast through uint32_t keeps a negative seed from being sign-extended. Seed 0 mixes the
  // object's id instead.
  _rng = _settings.randomSeed != 0 ? static_cast<uint64_t>(static_cast<uint32_t>(_settings.randomSeed))
                                   : (static_cast<uint64_t>(id().index) << 32) ^ id().generation ^ 0x5DEECE66Dull;
  EnsureCapacity();
}

void ParticleSystem::OnEnable() {
  if (_settings.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  // A deactivated system shows nothing and comes back fresh; this is not a played-out stop.
  StopSelf(ParticleStopBehavior::StopEmittingAndClear);
  _played = false;
}

void ParticleSystem::Update() {
  // After a stop that also clears, IsAlive is already false; _played lets one more step through to
  // run the stop action.
  if (IsAlive() || _played) Simulate(_settings.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215/16777216
// and never rounds up to 1.
float ParticleSystem::NextFloat() { return static_cast<float>(SplitMix(_rng) >> 40) * (1.0f / 16777216.0f); }

Vector3 ParticleSystem::RandomDirection() {
  // A uniform height plus a uniform angle spreads directions evenly over the sphere, without
  // crowding at the poles.
  float z = 2 * NextFloat() - 1;
  float phi = 2 * Mathf::PI * NextFloat();
  float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

void ParticleSystem::EmitOne() {
  const ParticleSystemSettings& s = _settings;
  Vector3 pos, dir;
  float radius = std::max(s.shapeRadius, 0.0f);
  switch (s.shape) {
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
      dir = RandomDirection();
      if (s.shape == ParticleShape::Hemisphere && dir.z < 0) dir.z = -dir.z;
      // The cube root fills the ball evenly by volume: a draw of 0.125 lands at half the radius,
      // which encloses an eighth of the volume.
      pos = dir * (radius * std::cbrt(NextFloat()));
      break;
    }
    case ParticleShape::Cone: {
      // The tangent below grows without bound towards 90 degrees, hence the limit of 89.
      float angle = Mathf::Clamp(s.shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad;
      // The square root spreads starts evenly over the disc's area: a draw of 0.25 lands at half
      // the radius.
      float f = std::sqrt(NextFloat());
      float theta = 2 * Mathf::PI * NextFloat();
      Vector3 radial{std::cos(theta), std::sin(theta), 0};
      pos = radial * (f * radius);
      // Particles further out on the base lean further out, up to the cone's angle.
      dir = (radial * (f * std::tan(angle)) + Vector3::forward()).normalized();
      break;
    }
  }
  // Requires a free slot; Emit checks for one before each call. The slot may hold a dead
  // particle's data, so every field is set below.
  Particle& p = _particles[_count++];
  Vector3 velocity = dir * Draw(s.startSpeed);
  if (s.simulationSpace == ParticleSimulationSpace::World) {
    // World particles take the emitter's frame once, at birth, so later movement of the emitter
    // does not drag them along.
    Quaternion rot = transform()->rotation();
    p.position = transform()->position() + rot * pos;
    p.velocity = rot * velocity;
  } else {
    p.position = pos;
    p.velocity = velocity;
  }
  p.age = 0;
  p.lifetime = Draw(s.startLifetime);
  p.size = Draw(s.startSize);
  p.color = Color::Lerp(s.startColor.min, s.startColor.max, NextFloat());
}

void ParticleSystem::Emit(int count) {
  EnsureCapacity();
  for (int i = 0; i < count && _count < _particles.size(); ++i) EmitOne();
}

void ParticleSystem::EmitForInterval(float from, float to) {
  // Carries the fraction between steps: 10 per second at 0.016 s adds 0.16, so the seventh step
  // reaches 1.12, emits one and keeps 0.12.
  _emitCarry += std::max(_settings.rateOverTime, 0.0f) * (to - from);
  if (_emitCarry >= 1) {
    int n = static_cast<int>(_emitCarry);
    _emitCarry -= static_cast<float>(n);
    Emit(n);
  }
  for (size_t j = 0; j < _settings.bursts.size(); ++j) {
    const ParticleBurst& b = _settings.bursts[j];
    int32_t cycles = std::max<int32_t>(b.cycles, 1);
    float interval = std::max(b.interval, 1e-4f);
    int32_t& done = _burstCyclesDone[j];
    // The done counter, not `from`, prevents repeats. With time 0.5, interval 0.1 and 3 cycles, a
    // step ending at 0.65 fires the repeats at 0.5 and 0.6 together and leaves the one at 0.7 for
    // later.
    while (done < cycles && b.time + static_cast<float>(done) * interval <= to + kTimeSlack) {
      Emit(std::max<int32_t>(b.count, 0));
      ++done;
    }
  }
}

void ParticleSystem::Simulate(float dt) {
  // The negated test also turns NaN into 0. A zero step moves nothing but can still fire bursts
  // that are due.
  if (!(dt > 0)) dt = 0;
  EnsureCapacity();
  // EmitForInterval indexes this list by burst, so it must match even if bursts were added since
  // Play.
  if (_burstCyclesDone.size() != _settings.bursts.size()) _burstCyclesDone.resize(_settings.bursts.size(), 0);

  // Live particles age, fall and move; dead ones are replaced by the last one.
  Vector3 g = gravity * _settings.gravityModifier;
  // Local velocities live in the emitter's frame, so world gravity is rotated into it to keep
  // pulling the same way in the world.
  if (_settings.simulationSpace == ParticleSimulationSpace::Local) g = Quaternion::Inverse(transform()->rotation()) * g;
  for (size_t i = 0; i < _count;) {
    Particle& p = _particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // i stays put, so the particle moved into this slot gets its own update next. Particle order
      // is therefore not stable.
      p = _particles[--_count];
      continue;
    }
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    ++i;
  }

  // Emission for the interval of the cycle that this step covers, cycle by cycle.
  if (_emitting) {
    float duration = std::max(_settings.duration, kMinDuration);
    float remaining = dt;
    for (int guard = 0; guard < 10000; ++guard) {
      // Cuts the step at the cycle's end: with duration 5, time 4.9 and dt 0.3, the first slice is
      // 0.1 and a looping system spends the other 0.2 in the next cycle.
      float step = std::clamp(duration - _time, 0.0f, remaining);
      EmitForInterval(_time, _time + step);
      _time += step;
      remaining -= step;
      if (_time >= duration - kTimeSlack) {
        if (_settings.looping) {
          _time = 0;
          // Without this reset, bursts would fire in the first cycle only.
          std::fill(_burstCyclesDone.begin(), _burstCyclesDone.end(), 0);
        } else {
          _time = duration;
          _emitting = false;
          break;
        }
      }
      if (remaining <= 0) break;
    }
  }

  // Must come before the IsAlive test below, so that the stop action runs in the same step in
  // which the last particle dies.
  if (_playing && !_emitting && _count == 0) _playing = false;
  if (_played && !IsAlive()) {
    // Cleared before the action, so it runs once per played-out run.
    _played = false;
    switch (_settings.stopAction) {
      case ParticleStopAction::None:
        break;
      case ParticleStopAction::Disable:
        gameObject()->SetActive(false);
        break;
      case ParticleStopAction::Destroy:
        Object::Destroy(gameObject());
        break;
    }
  }
}

Vector3 ParticleSystem::ToWorld(Vector3 p) const {
  if (_settings.simulationSpace == ParticleSimulationSpace::World) return p;
  return transform()->position() + transform()->rotation() * p;
}

ParticleSystemRenderer* ParticleSystem::particleRenderer() const { return GetComponent<ParticleSystemRenderer>(); }

void ParticleSystem::VisitFields(FieldVisitor& v) {
  ParticleSystemSettings& s = _settings;
  v.Field("duration", s.duration);
  v.Field("looping", s.looping);
  v.Field("playOnAwake", s.playOnAwake);
  v.Field("startLifetime", s.startLifetime);
  v.Field("startSpeed", s.startSpeed);
  v.Field("startSize", s.startSize);
  v.Field("startColor", s.startColor);
  v.Field("gravityModifier", s.gravityModifier);
  v.Field("maxParticles", s.maxParticles);
  v.Field("simulationSpace", s.simulationSpace);
  v.Field("rateOverTime", s.rateOverTime);
  v.Field("bursts", s.bursts);
  v.Field("shape", s.shape);
  v.Field("shapeAngle", s.shapeAngle);
  v.Field("shapeRadius", s.shapeRadius);
  v.Field("stopAction", s.stopAction);
  v.Field("useUnscaledTime", s.useUnscaledTime);
  v.Field("randomSeed", s.randomSeed);
}

}  // namespace engine
