#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Orvane::Systems::UI {

class UISubState;

// A sub-panel: its content is shown and hidden by the sub-states it registers with.
class UISubBehaviour : public engine::Behaviour {
 public:
  engine::Handle<engine::GameObject> content;
  std::vector<UISubState*> activeSubStates;
  bool isOpen = false;

  void OnEnable() override;
  void OnDisable() override;
  virtual void OnOpened() { isOpen = true; }
  virtual void OnClosed() { isOpen = false; }
  void ActivateContent();
  void DeactivateContent();
  void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace Orvane::Systems::UI
