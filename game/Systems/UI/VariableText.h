#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"

namespace engine {
class Text;
}

// A canvas text showing a variable as a whole number between a prefix and a suffix. It takes
// the text and updates at creation, and updates on each change.
template <class Variable>
class VariableText : public engine::Behaviour {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;
  void OnValueChanged();

  Variable* _variable = nullptr;
  std::string _prefix;
  std::string _sufix;

 private:
  engine::Handle<engine::Text> _text;
  engine::Subscriptions<1> _subscriptions;
};
