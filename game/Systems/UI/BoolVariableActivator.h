#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"

namespace engine {
class GameObject;
}
namespace Orvane::Systems::Core::ReactiveVariables {
class BoolVariable;
}

namespace Orvane::Systems::Utility {

// Shows one set of objects while a flag is true and another while it is false; 0.01 s after
// each switch it has the panel above it announce its state again so that the screen
// re-evaluates. With `_announceState` false it only switches: for objects inside a panel that
// may change while another screen is current.
class BoolVariableActivator : public engine::Behaviour {
 public:
  Core::ReactiveVariables::BoolVariable* _variable = nullptr;
  std::vector<engine::Handle<engine::GameObject>> _activeObjects;
  std::vector<engine::Handle<engine::GameObject>> _inactiveObjects;
  bool _announceState = true;

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;
  void Apply();

 private:
  engine::Subscriptions<1> _subscriptions;
};

}  // namespace Orvane::Systems::Utility
