#pragma once
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Subscriptions.h"
#include "engine/data/FieldVisitor.h"
#include "engine/routines/Routine.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/Handler/SystemsHandlingSequence.h"
#include "game/Systems/Core/OrvaneSystem.h"

namespace Orvane::Systems::Core::Handler {

// Boots the systems of a sequence when a chosen notification fires. A handling run resets
// every system, then runs passes on the scheduler's slow segment: each pass initialises every
// system whose prerequisites are initialised and logs its progress; when all systems report
// completion it announces it, otherwise it waits INITIALIZER_DELAY and runs again. The first
// pass runs inside Handle itself.
class SystemsHandler : public engine::DataAsset {
 public:
  static constexpr float INITIALIZER_DELAY = 0.1f;

  // Subscribes Handle to the start notification (and unsubscribes it).
  void OnEnable() override;
  void OnDisable() override;

  // Starts a handling run. A run already polling is not stopped.
  void Handle();

  SystemsHandlingSequence* sequence() const { return _sequence; }
  Events::SimpleEvent* whenToHandle() const { return _whenToHandle; }
  Events::SimpleEvent* onAllSystemsHandled() const { return _onAllSystemsHandled; }
  const std::vector<OrvaneSystem*>& systemsHandled() const { return _systemsHandled; }
  const std::vector<OrvaneSystem*>& systemsLeftToHandle() const { return _systemsLeftToHandle; }

  void VisitFields(engine::FieldVisitor& v) override;

 private:
  // True when the sequence is set and every listed system reports initialised.
  bool AllSystemsHandled() const;
  // The pass routine: one pass, then (unless all are handled) a wait and a fresh routine.
  engine::Routine HandleSystems();
  // Starts HandleSystems on the slow segment with its first step at once.
  void StartPasses();
  // One pass; true when the run is over.
  bool RunPass();
  bool DependenciesInitialized(const SystemsHandlingSequence::SystemData& entry) const;
  void LogUninitialized() const;

  SystemsHandlingSequence* _sequence = nullptr;
  Events::SimpleEvent* _onAllSystemsHandled = nullptr;
  Events::SimpleEvent* _whenToHandle = nullptr;
  std::vector<OrvaneSystem*> _systemsHandled;
  std::vector<OrvaneSystem*> _systemsLeftToHandle;
  engine::Subscriptions<1> _subscriptions;
};

}  // namespace Orvane::Systems::Core::Handler
