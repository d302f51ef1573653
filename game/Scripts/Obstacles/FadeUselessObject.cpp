/*
 * Starts a half-second coroutine on each LevelStarted_Event, and the coroutine ends after its wait
 * with no further effect.
 */
#include "game/Scripts/Obstacles/FadeUselessObject.h"

#include "engine/data/TypeRegistry.h"
#include "engine/routines/Scheduler.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"

using Orvane::Thudder::Scripts::Events::EventManager;

void FadeUselessObject::OnEnable() {
  EventManager::AddListener<LevelStarted_Event, &FadeUselessObject::OnLevelStarted>(this);
}

void FadeUselessObject::OnDisable() {
  EventManager::RemoveListener<LevelStarted_Event, &FadeUselessObject::OnLevelStarted>(this);
}

// No handle to the routine is kept, so a second event starts another wait and does not cancel the
// first.
void FadeUselessObject::OnLevelStarted(const LevelStarted_Event&) { engine::StartRoutine(this, Wait()); }

engine::Routine FadeUselessObject::Wait() { co_await engine::WaitSeconds(0.5f); }

ENGINE_REGISTER_TYPE(FadeUselessObject)
