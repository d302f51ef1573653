#pragma once
#include "engine/core/CallbackList.h"
#include "engine/core/DataAsset.h"
#include "game/Scripts/Gameplay/UpgradeSystem.h"
#include "game/Systems/Core/ActionExtensions.h"

namespace Orvane::Thudder::Scripts::Events {

// Points at the upgrade system of the current level, so that holders never keep one
// directly. Every write of thisRef notifies, also when the same system is written again:
// onBeforeValueChanged while the old system is still held, onValueChanged after the new one
// is stored. The pointer is run-time state: it starts empty every run.
template <class T>
class UpgradeSystemReference : public engine::DataAsset {
 public:
  engine::CallbackList<> onValueChanged;
  engine::CallbackList<> onBeforeValueChanged;

  UpgradeSystem<T>* thisRef() const { return _thisRef; }
  void setThisRef(UpgradeSystem<T>* system) {
    Orvane::Systems::Utility::ActionExtensions::Fire(onBeforeValueChanged);
    _thisRef = system;
    Orvane::Systems::Utility::ActionExtensions::Fire(onValueChanged);
  }

 protected:
  UpgradeSystemReference() = default;

 private:
  UpgradeSystem<T>* _thisRef = nullptr;
};

}  // namespace Orvane::Thudder::Scripts::Events
