#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"

namespace engine {
class WorldText;
}

namespace Orvane::Systems::Core::ReactiveVariables {
class FloatVariable;
}

// A world text showing a float variable: the value, or the `_context` pattern with {0} for it.
// It subscribes on activation and updates only on change.
class Text_FloatVariableDisplay : public engine::Behaviour {
 public:
  engine::WorldText* ThisText();
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;
  void UpdateText();

  Orvane::Systems::Core::ReactiveVariables::FloatVariable* _variable = nullptr;
  std::string _context;

 private:
  engine::Handle<engine::WorldText> _text;
  engine::Subscriptions<1> _subscriptions;
};
