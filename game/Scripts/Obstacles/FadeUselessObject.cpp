/*
 * Answers each level start event with a new coroutine that suspends once and then ends, touching
 * no state of the component.
 */
#include "game/Scripts/Obstacles/FadeUselessObject.h"

#include "engine/data/TypeRegistry.h"
#include "engine/routines/Scheduler.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"

using Orvane::Thudder::Scripts::Events::EventManager;

void FadeUselessObject::OnEnable() {
  _subscriptions.Add<&FadeUselessObject::OnLevelStarted>(EventManager::Channel<LevelStarted_Event>(), this);
}

void FadeUselessObject::OnDisable() { _subscriptions.Clear(); }

void FadeUselessObject::OnLevelStarted(const LevelStarted_Event&) { engine::StartRoutine(this, Wait()); }

// The `co_await` makes this a coroutine, so the wait does not block the event's other listeners.
engine::Routine FadeUselessObject::Wait() { co_await engine::WaitSeconds(0.5f); }

ENGINE_REGISTER_TYPE(FadeUselessObject)
