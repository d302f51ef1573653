#pragma once
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/data/FieldVisitor.h"
#include "game/Systems/Core/OrvaneSystem.h"

namespace Orvane::Systems::Core::Handler {

// The systems to boot, in boot order, each with the systems it requires.
class SystemsHandlingSequence : public engine::DataAsset {
 public:
  struct SystemData {
    OrvaneSystem* system = nullptr;
    // Prerequisites: initialised before this entry's system is initialised. May be empty.
    std::vector<OrvaneSystem*> dependentSystems;
    // Initialize has been called for this entry during the current handling run.
    bool handled = false;

    void VisitFields(engine::FieldVisitor& v) {
      v.Field("system", system);
      v.Field("dependentSystems", dependentSystems);
      v.Field("handled", handled);
    }
  };

  std::vector<SystemData> systemsToHandle;

  // Clears every entry's handled flag and resets its system (not initialised).
  void Reset();

  void VisitFields(engine::FieldVisitor& v) override { v.Field("systemsToHandle", systemsToHandle); }
};

}  // namespace Orvane::Systems::Core::Handler
