#pragma once
#include "engine/core/CallbackList.h"
#include "engine/core/DataAsset.h"

namespace Orvane::Systems::Core {

// Base of the system assets: long-lived services that the boot sequence initialises once,
// in dependency order. The handler calls Initialize; the system announces completion by
// firing onSystemInitialized, which marks it initialised.
//
// An override of Initialize calls the base first, does the system's own work, then fires
// onSystemInitialized.
class OrvaneSystem : public engine::DataAsset {
 public:
  engine::CallbackList<> onSystemInitialized;

  // Hooks MarkInitialized to onSystemInitialized (and unhooks it).
  void OnEnable() override;
  void OnDisable() override;
  // Posts the BEGIN line to the main-thread dispatcher; marks nothing.
  virtual void Initialize();
  // Back to not initialised.
  virtual void Reset();

  bool IsInitialized() const { return _initialized; }

 protected:
  OrvaneSystem() = default;

 private:
  void MarkInitialized();

  bool _initialized = false;
};

}  // namespace Orvane::Systems::Core
