#pragma once
#include "engine/core/CallbackList.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Object.h"
#include "game/Systems/Core/ActionExtensions.h"

// A data asset that hands a scene component to whoever holds the asset. It starts empty each
// run and is filled by a ReferenceSetter when that component's object is activated; it reads
// empty again once the component is destroyed.
template <class T>
class AssetReference : public engine::DataAsset {
 public:
  engine::Handle<T> thisReference;
  // Fired after thisReference changes.
  engine::CallbackList<> onValueChanged;
  // Fired before thisReference changes.
  engine::CallbackList<> onBeforeChange;

  // Notifies before and after on every call, also when `value` is already held.
  void SetValue(T* value) {
    Orvane::Systems::Utility::ActionExtensions::Fire(onBeforeChange);
    thisReference = value;
    Orvane::Systems::Utility::ActionExtensions::Fire(onValueChanged);
  }

 protected:
  AssetReference() = default;
};
