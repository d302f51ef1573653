#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Slider;
}

namespace Orvane::Systems::Core::ReactiveVariables {
class FloatVariable;
}

// A slider following a float variable: it takes the slider and glides to the value at
// creation, and glides anew on each change.
class FloatVariableSlider : public engine::Behaviour {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;
  // Kills a running glide where it stands and glides from there to the value in 0.5 s.
  void OnValueChanged();

  Orvane::Systems::Core::ReactiveVariables::FloatVariable* _variable = nullptr;
  engine::TweenHandle _tween;

 private:
  engine::Handle<engine::Slider> _slider;
  engine::Subscriptions<1> _subscriptions;
};
