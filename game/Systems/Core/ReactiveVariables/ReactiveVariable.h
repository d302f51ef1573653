#pragma once
#include "engine/core/CallbackList.h"
#include "engine/data/FieldVisitor.h"
#include "game/Systems/Core/ActionExtensions.h"
#include "game/Systems/Core/ReactiveVariables/Variable.h"

namespace Orvane::Systems::Core::ReactiveVariables {

// A named value asset that announces every write. Its start value is the stored `val`;
// `defaultValue` is only what the authoring-time reset writes.
//
// `onValueChanged` here hides the base Variable's list of the same name: a reactive variable
// fires only this one, so code that holds it as a plain Variable and listens to the base
// list is never told of its writes.
template <class T>
class ReactiveVariable : public Variable {
 public:
  using ValueType = T;

  T defaultValue{};
  engine::CallbackList<> onValueChanged;

  virtual const T& Value() const { return val; }
  // Stores the value and fires onValueChanged, also when the value is unchanged.
  virtual void SetValue(const T& value) {
    val = value;
    Utility::ActionExtensions::Fire(onValueChanged);
  }
  // Stores the value without notifying anyone.
  virtual void SetValEventless(const T& value) { val = value; }
  // The authoring-time reset: writes defaultValue without notifying. The game never calls it.
  void Reset() { SetValEventless(defaultValue); }

  // Stored fields, in this order (the save writes them so): "defaultValue", then "val".
  void VisitFields(engine::FieldVisitor& v) override {
    Variable::VisitFields(v);
    v.Field("defaultValue", defaultValue);
    v.Field("val", val);
  }

 protected:
  ReactiveVariable() = default;

  T val{};
};

}  // namespace Orvane::Systems::Core::ReactiveVariables
