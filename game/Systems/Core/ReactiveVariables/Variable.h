#pragma once
#include "engine/core/CallbackList.h"
#include "engine/core/DataAsset.h"

namespace Orvane::Systems::Core::ReactiveVariables {

// Base of every value asset the save can hold.
class Variable : public engine::DataAsset {
 public:
  // The change notification of variables that are not reactive variables (upgrade systems
  // fire it). Reactive variables have a list of their own under the same name.
  engine::CallbackList<> onValueChanged;

  // Returns the value to its initial state; the base keeps it.
  virtual void ResetValue() {}

 protected:
  Variable() = default;
};

}  // namespace Orvane::Systems::Core::ReactiveVariables
