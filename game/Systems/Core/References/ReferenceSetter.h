#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/data/FieldVisitor.h"
#include "game/Systems/Core/References/AssetReference.h"

// Points its reference asset at the component of type T on its own scene object whenever it
// is activated. Deactivation leaves the reference as it is: it keeps pointing at the last
// setter's component.
template <class T>
class ReferenceSetter : public engine::Behaviour {
 public:
  virtual AssetReference<T>* Reference() const { return _reference; }
  virtual void SetReference(AssetReference<T>* reference) { _reference = reference; }

  void OnEnable() override {
    AssetReference<T>* reference = Reference();
    if (!reference) {
      engine::PlatformLog::Error("Reference setter on '" + gameObject()->name() + "': _reference is not set");
      return;
    }
    reference->SetValue(GetComponent<T>());
  }

  void VisitFields(engine::FieldVisitor& v) override { v.Field("_reference", _reference); }

 protected:
  ReferenceSetter() = default;

 private:
  AssetReference<T>* _reference = nullptr;
};
