/*
 * Carries the kick from the power meter's result to Thudder_Event. Awake() gives Kick() to the
 * meter as its callback. Kick() starts the animation at once and leaves the sound, particles and
 * event to one delayed call, which works on its own copies and not on this component.
 */
#include "game/Scripts/Gameplay/BullyKick.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/routines/Scheduler.h"
#include "game/Scripts/Gameplay/PowerMeter.h"
#include "game/Systems/Audio/AudioData.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/Log.h"

void BullyKick::Awake() {
  // Looked up before the meter starts, so Kick() has the animator however soon the callback comes.
  _animator = GetComponent<engine::Animator>();
  if (PowerMeter* meter = _powerMeter.get())
    meter->StartMove(kSwingDegrees, engine::Bind<&BullyKick::Kick>(this));
  else
    Orvane::Systems::Utility::Log::Error("BullyKick on '" + gameObject()->name() +
                                         "': _powerMeter is not set; he never kicks");
}

void BullyKick::Kick(float powerMultiplier) {
  if (engine::Animator* animator = _animator.get()) animator->CrossFadeInFixedTime("Kick", kCrossFadeSeconds);
  // Untied: the kick lands even if the bully goes first. What it touches is read through
  // handles then, so a part destroyed meanwhile is skipped.
  engine::Scheduler::Get().Delay(kKickDelay,
                                 [audio = _audioData, particle = _kickParticle, kick = _direction * powerMultiplier] {
                                   if (audio) audio->Play();
                                   if (engine::ParticleSystem* p = particle.get()) p->Play();
                                   // The vector was fixed when Kick() ran: a `_direction` of (0,
                                   // 2, 4) and a multiplier of 1.5 give (0, 3, 6).
                                   Orvane::Thudder::Scripts::Events::EventManager::Raise(Thudder_Event(kick));
                                 });
}

void BullyKick::VisitFields(engine::FieldVisitor& v) {
  v.Field("_audioData", _audioData);
  v.Field("_powerMeter", _powerMeter);
  v.Field("_kickParticle", _kickParticle);
  v.Field("_direction", _direction);
}

ENGINE_REGISTER_TYPE(BullyKick)

ENGINE_REGISTER_TYPE_CHECK(BullyKick, [](BullyKick& b, engine::ContentCheckContext& ctx) {
  // Reports in the content check what Awake() would otherwise log only once the level runs.
  if (!b.powerMeter()) ctx.Fault(&b, "_powerMeter is not set: the bully would never kick");
})
