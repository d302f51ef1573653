/*
 * Carries a kick from the throw event to a body that falls limp. ThrowPlayer freezes the bones,
 * starts the slow motion and pushes the body, then schedules two calls: one restores the time
 * scale, the other runs Release. Release stops the animator and the root and passes the root's
 * velocity to TakeOverNextFrame, which sets the bones moving one frame later. All of these steps
 * share `_rigidbodies`, where index 0 is treated as the root and the rest as bones, so the order
 * of that list matters.
 */
#include "game/Scripts/Gameplay/PlayerKickReceiver.h"

#include <utility>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routines/Scheduler.h"
#include "engine/tween/Tween.h"
#include "game/Scripts/Gameplay/FloatUpgradeReference.h"
#include "game/Scripts/Gameplay/HapticTap.h"
#include "game/Scripts/Utils/TimeScalingSystem.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"

using Orvane::Thudder::Scripts::Events::EventManager;

void PlayerKickReceiver::Awake() { CollectRigidbodies(); }

// Inactive children are included by the `true` argument. Clearing first keeps a repeated call from
// listing a body twice.
void PlayerKickReceiver::CollectRigidbodies() {
  _rigidbodies.clear();
  for (engine::Rigidbody* rb : GetComponentsInChildren<engine::Rigidbody>(true)) _rigidbodies.emplace_back(rb);
  if (_rigidbodies.empty())
    engine::PlatformLog::Error("PlayerKickReceiver on '" + gameObject()->name() +
                               "': the body has no rigid body; a kick will not move it");
}

void PlayerKickReceiver::OnEnable() {
  _subscriptions.Add<&PlayerKickReceiver::OnPlayerThrow>(EventManager::Channel<Thudder_Event>(), this);
}

void PlayerKickReceiver::OnDisable() { _subscriptions.Clear(); }

void PlayerKickReceiver::OnPlayerThrow(const Thudder_Event& e) { ThrowPlayer(e.direction); }

// `reported` belongs to the caller and lasts for one kick. The first call without an upgrade finds
// it false, sets it and logs; the calls for the remaining bodies return 0 silently, so one kick
// logs one error and not one per body.
float PlayerKickReceiver::KickPower(bool& reported) const {
  auto* system = _powerUpgradeReference ? _powerUpgradeReference->thisRef() : nullptr;
  if (system) return system->CurrentLevelValue();
  if (std::exchange(reported, true)) return 0;
  engine::PlatformLog::Error("PlayerKickReceiver on '" + gameObject()->name() +
                             "': _powerUpgradeReference points at no upgrade; the kick has no power");
  return 0;
}

void PlayerKickReceiver::ThrowPlayer(engine::Vector3 direction) {
  EventManager::Raise(LevelStarted_Event{});
  if (engine::Animator* animator = _animator.get()) animator->CrossFadeInFixedTime("Kick", kKickFade);
  // Starts at 1 to leave the root dynamic: it carries the flight while the kinematic bones follow
  // the animation. The zero drag is also the value from which the drag rises again after the
  // release.
  for (size_t i = 1; i < _rigidbodies.size(); ++i)
    if (engine::Rigidbody* bone = _rigidbodies[i].get()) {
      bone->setDrag(0);
      bone->setIsKinematic(true);
    }
  if (_timeScalingSystem) _timeScalingSystem->SlowMotion(kSlowMotionScale, kSlowMotionTransition);
  // The push is a force over one physics step of normal length, given at once as the impulse
  // it amounts to: the steps the slow motion has begun to shrink would make the launch depend
  // on where the tap fell between two of them.
  const float step = _timeScalingSystem ? _timeScalingSystem->startFixedDeltaTime() : engine::Time::fixedDeltaTime();
  bool reported = false;
  for (auto& handle : _rigidbodies) {
    engine::Rigidbody* rb = handle.get();
    // With a power of 500 and a step of 0.02 s the impulse is the direction times 10, the same
    // momentum that a force of 500 gives over one such step.
    if (rb && rb->useGravity()) rb->AddForce(direction * (KickPower(reported) * step), engine::ForceMode::Impulse);
  }
  engine::Scheduler& scheduler = engine::Scheduler::Get();
  TimeScalingSystem* timeScaling = _timeScalingSystem;
  // Both delays here count game time, unlike the real-time ones in PlayerImpactReceiver, so the
  // slow motion lengthens them.
  scheduler.Delay(
      kResetDelay,
      [timeScaling] {
        if (timeScaling) timeScaling->Reset(kResetTransition);
      },
      gameObject());
  engine::Handle<PlayerKickReceiver> self = this;
  scheduler.Delay(
      kReleaseDelay,
      [self] {
        if (PlayerKickReceiver* r = self.get()) r->Release();
      },
      gameObject());
  HapticTap(_vibrationOn);
}

// The animator goes off first, as it would otherwise keep posing the bones that physics is about
// to move.
void PlayerKickReceiver::Release() {
  if (engine::Animator* animator = _animator.get()) animator->setEnabled(false);
  engine::Rigidbody* root = _rigidbodies.empty() ? nullptr : _rigidbodies[0].get();
  if (!root) return;
  // Read before the root becomes kinematic, because this is the flight speed the bones have to
  // continue with.
  engine::Vector3 velocity = root->velocity();
  root->setIsKinematic(true);
  engine::Scheduler::Get().RunPerFrame(TakeOverNextFrame(this, velocity), gameObject(), engine::FirstStep::Now);
}

// The handle and the velocity are taken by value, so they stay valid in the coroutine while it is
// suspended. The receiver may be destroyed during that frame, hence the check after the wait.
engine::Routine PlayerKickReceiver::TakeOverNextFrame(engine::Handle<PlayerKickReceiver> self,
                                                      engine::Vector3 velocity) {
  co_await engine::WaitNextFrame();
  PlayerKickReceiver* receiver = self.get();
  if (!receiver) co_return;
  for (size_t i = 1; i < receiver->_rigidbodies.size(); ++i) {
    engine::Rigidbody* bone = receiver->_rigidbodies[i].get();
    if (!bone) continue;
    // Every bone gets the same velocity, so the parts set off together at the speed the root had.
    bone->setVelocity(velocity);
    bone->setIsKinematic(false);
    engine::Handle<engine::Rigidbody> body = bone;
    // Raises the bone's drag gradually from its current value to `_drag`, so the flight is not
    // braked abruptly at the handover. The getter and setter go through a handle because the bone
    // can disappear while the tween runs.
    engine::Tween::Float([body] { return body ? body->drag() : 0.0f; },
                         [body](float d) {
                           if (engine::Rigidbody* b = body.get()) b->setDrag(d);
                         },
                         receiver->_drag, kDragRise, bone)
        .SetLink(receiver->gameObject());
  }
}

// `_rigidbodies` is not listed because Awake collects it from the children.
void PlayerKickReceiver::VisitFields(engine::FieldVisitor& v) {
  v.Field("_powerUpgradeReference", _powerUpgradeReference);
  v.Field("_drag", _drag);
  v.Field("_animator", _animator);
  v.Field("_timeScalingSystem", _timeScalingSystem);
  v.Field("_vibrationOn", _vibrationOn);
}

ENGINE_REGISTER_TYPE(PlayerKickReceiver)
