/*
 * Runs a boot sequence as repeated passes over its entries. Enabling subscribes Handle, which
 * resets the sequence, rebuilds the two progress lists and starts a routine around RunPass. Two
 * states must be kept apart: an entry's handled flag says that Initialize was called, while
 * IsInitialized says that the system has announced completion. Prerequisites and the end of the
 * run depend on the second, so a system that finishes later keeps the passes going.
 */
#include "game/Systems/Core/Handler/SystemsHandler.h"

#include <algorithm>
#include <string>

#include "engine/core/PlatformLog.h"
#include "engine/data/TypeRegistry.h"
#include "engine/routines/Scheduler.h"
#include "game/Systems/Core/Log.h"

namespace Orvane::Systems::Core::Handler {

using Utility::Log;

void SystemsHandler::VisitFields(engine::FieldVisitor& v) {
  v.Field("_sequence", _sequence);
  v.Field("_onAllSystemsHandled", _onAllSystemsHandled);
  v.Field("_whenToHandle", _whenToHandle);
}

void SystemsHandler::OnEnable() {
  if (_whenToHandle) _subscriptions.Add<&SystemsHandler::Handle>(*_whenToHandle, this);
}

void SystemsHandler::OnDisable() { _subscriptions.Clear(); }

void SystemsHandler::Handle() {
  if (!_sequence) {
    // Nothing to boot: the run could never report all systems handled.
    engine::PlatformLog::Error("SystemsHandler '" + name() + "': _sequence is not set; no systems are handled");
    return;
  }
  // Must precede StartPasses, whose first pass runs at once: handled flags left from an earlier
  // run would make it skip entries, and systems still marked initialised would satisfy
  // prerequisites too early.
  _sequence->Reset();
  _systemsHandled.clear();
  _systemsLeftToHandle.clear();
  for (size_t i = 0; i < _sequence->systemsToHandle.size(); ++i) {
    const auto& entry = _sequence->systemsToHandle[i];
    if (!entry.system) {
      engine::PlatformLog::Error("SystemsHandler '" + name() + "': entry " + std::to_string(i) + " of '" +
                                 _sequence->name() + "' has no system and is left out");
      continue;
    }
    for (OrvaneSystem* dependency : entry.dependentSystems)
      if (!dependency)
        engine::PlatformLog::Error("SystemsHandler '" + name() + "': entry " + std::to_string(i) + " of '" +
                                   _sequence->name() + "' lists an empty prerequisite, which is left out");
    _systemsLeftToHandle.push_back(entry.system);
  }
  StartPasses();
}

void SystemsHandler::StartPasses() { engine::Scheduler::Get().RunSlow(HandleSystems(), this, engine::FirstStep::Now); }

engine::Routine SystemsHandler::HandleSystems() {
  if (RunPass()) co_return;
  co_await engine::WaitSeconds(INITIALIZER_DELAY);
  // The next pass runs at once, as a fresh routine, inside this resumption.
  StartPasses();
}

bool SystemsHandler::RunPass() {
  if (!_sequence) return false;
  auto& entries = _sequence->systemsToHandle;
  bool initializedAny = false;
  // By index: an Initialize may start another run, which only changes the entries' flags.
  for (size_t i = 0; i < entries.size(); ++i) {
    // The handled flag keeps a system that is still working from being initialised again by each
    // later pass.
    if (entries[i].handled || !entries[i].system) continue;
    // Completion is read live, so order affects speed. If B requires A and A completes inside
    // Initialize, one pass handles both when A is listed first; with B first, B waits for the next
    // pass, INITIALIZER_DELAY later.
    if (!entries[i].dependentSystems.empty() && !DependenciesInitialized(entries[i])) continue;
    OrvaneSystem* system = entries[i].system;
    system->Initialize();
    entries[i].handled = true;
    _systemsHandled.push_back(system);
    // Erases a single occurrence, because Handle adds one per entry: a system listed twice stays
    // in the list until both entries are handled.
    auto left = std::find(_systemsLeftToHandle.begin(), _systemsLeftToHandle.end(), system);
    if (left != _systemsLeftToHandle.end()) _systemsLeftToHandle.erase(left);
    initializedAny = true;
  }

  // Passes that only wait skip the summary. Its counts follow calls to Initialize, so a system
  // counted as handled here may still be unfinished.
  if (initializedAny) {
    std::string summary = "<color=#00FF00>Orvane.Systems.Core.Handler.SystemsHandler: ";
    summary += std::to_string(_systemsHandled.size());
    summary += " systems.</color>\n<color=#FF0000>Left to handle: (";
    summary += std::to_string(_systemsLeftToHandle.size());
    summary += ")=[";
    for (size_t i = 0; i < _systemsLeftToHandle.size(); ++i) {
      if (i) summary += ", ";
      summary += _systemsLeftToHandle[i]->name();
    }
    summary += "]</color>";
    Log::Message(summary);
  }

  // Tested after the loop, so a run whose systems all complete inside Initialize ends in its first
  // pass. An empty sequence also ends here, and the notification still fires.
  if (AllSystemsHandled()) {
    Log::Message("<color=#FFFF00>ALL systems handled!</color>");
    if (_onAllSystemsHandled) _onAllSystemsHandled->Invoke();
    return true;
  }
  Log::Message("Rerun loop because systems uninitialized");
  LogUninitialized();
  return false;
}

// Called only from RunPass, which has already returned if _sequence is null, so there is no test
// of its own here.
void SystemsHandler::LogUninitialized() const {
  for (const auto& entry : _sequence->systemsToHandle) {
    if (!entry.system || entry.system->IsInitialized()) continue;
    Log::Message(entry.system->name() + " - is NOT Initialized");
    for (OrvaneSystem* dependency : entry.dependentSystems) {
      if (!dependency) continue;
      Log::Message(" Dependency" + dependency->name() + " - " + (dependency->IsInitialized() ? "True" : "False"));
    }
  }
}

bool SystemsHandler::AllSystemsHandled() const {
  if (!_sequence) return false;
  for (const auto& entry : _sequence->systemsToHandle)
    if (entry.system && !entry.system->IsInitialized()) return false;
  return true;
}

// Stops at the first unfinished prerequisite, so a blocked entry logs one line per pass. Null
// prerequisites count as met, in keeping with Handle, which reports them as left out.
bool SystemsHandler::DependenciesInitialized(const SystemsHandlingSequence::SystemData& entry) const {
  for (OrvaneSystem* dependency : entry.dependentSystems) {
    if (!dependency) continue;
    if (!dependency->IsInitialized()) {
      Log::Message("System not initialized: " + dependency->name());
      return false;
    }
  }
  return true;
}

}  // namespace Orvane::Systems::Core::Handler

ENGINE_REGISTER_TYPE(Orvane::Systems::Core::Handler::SystemsHandler)
