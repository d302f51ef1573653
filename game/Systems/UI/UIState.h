#pragma once
#include <vector>

#include "engine/core/DataAsset.h"

namespace Orvane::Systems::UI {

class UISystem;
class UISubState;

// A named UI state of a state machine. A pop-up state shows over the state that was current
// when it opened; the machine returns to that state afterwards.
class UIState : public engine::DataAsset {
 public:
  // Asks the machine to make this state current.
  void Activate();
  void VisitFields(engine::FieldVisitor& v) override;

  UISystem* _system = nullptr;
  bool isPopUp = false;
  std::vector<UISubState*> subStates;
};

}  // namespace Orvane::Systems::UI
