/*
 * Relays engine callbacks to event assets, testing each pointer before use so that an unset asset
 * silences only its own notification. Awake does the base class's work first, then checks the
 * assets and invokes _createdEvent. The log lines are written whether or not the asset is set.
 */
#include "game/Systems/Core/Events/LifecycleEvents.h"

#include "engine/core/PlatformLog.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/Log.h"

namespace Orvane::Systems::Core::Events {

using Utility::Log;

void LifecycleEvents::VisitFields(engine::FieldVisitor& v) {
  Singleton::VisitFields(v);
  v.Field("_pauseEvent", _pauseEvent);
  v.Field("_pauseEv", _pauseEv);
  v.Field("_resumeEv", _resumeEv);
  v.Field("_quitEvent", _quitEvent);
  v.Field("_createdEvent", _createdEvent);
  v.Field("_startEvent", _startEvent);
}

void LifecycleEvents::Awake() {
  engine::Time::SetTargetFrameRate(60);
  Singleton::Awake();
  auto require = [this](const void* field, const char* fieldName) {
    if (!field)
      engine::PlatformLog::Error("LifecycleEvents on '" + gameObject()->name() + "': " + fieldName + " is not set");
  };
  // All the checks come before the first Invoke, so missing assets are reported before a handler
  // of _createdEvent runs.
  require(_pauseEvent, "_pauseEvent");
  require(_pauseEv, "_pauseEv");
  require(_resumeEv, "_resumeEv");
  require(_quitEvent, "_quitEvent");
  require(_createdEvent, "_createdEvent");
  require(_startEvent, "_startEvent");
  if (_createdEvent) _createdEvent->Invoke();
  Log::Message("Awake event invoked");
}

void LifecycleEvents::Start() {
  if (_startEvent) _startEvent->Invoke();
  Log::Message("Start event invoked");
}

void LifecycleEvents::OnApplicationPause(bool paused) {
  // The edge event goes first: a pause invokes _pauseEv, then _pauseEvent with true; a resume
  // invokes _resumeEv, then _pauseEvent with false.
  SimpleEvent* edge = paused ? _pauseEv : _resumeEv;
  if (edge) edge->Invoke();
  if (_pauseEvent) _pauseEvent->Invoke(paused);
  Log::Message(paused ? "Pause event invoked with value: True" : "Pause event invoked with value: False");
}

void LifecycleEvents::OnApplicationQuit() {
  if (_quitEvent) _quitEvent->Invoke();
  Log::Message("Quit event invoked");
}

}  // namespace Orvane::Systems::Core::Events

ENGINE_REGISTER_TYPE(Orvane::Systems::Core::Events::LifecycleEvents)
