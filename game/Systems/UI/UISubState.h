#pragma once
#include <utility>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"

namespace Orvane::Systems::UI {

class UISystem;
class UISubBehaviour;

// A selection that switches registered sub-panels: when the machine selects this sub-state
// every registered sub-panel shows its content; when it selects another, they hide it.
class UISubState : public engine::DataAsset {
 public:
  // Adds the sub-panel with its current sibling index, unless it is registered already.
  void Register(UISubBehaviour* b);
  void UnRegister(UISubBehaviour* b);
  // Drops every registration.
  void Reset() { subBehaviours.clear(); }
  bool Active() const { return !subBehaviours.empty(); }
  // The smallest sibling index among the registered sub-panels; INT32_MAX when none.
  int FirstActiveIndex() const;

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

  UISystem* _system = nullptr;
  // Registered sub-panels with their sibling index at registration, in registration order.
  std::vector<std::pair<engine::Handle<UISubBehaviour>, int>> subBehaviours;

 private:
  void OnSubStateChanged(UISubState* selected);
  engine::Subscriptions<1> _subscriptions;
};

}  // namespace Orvane::Systems::UI
