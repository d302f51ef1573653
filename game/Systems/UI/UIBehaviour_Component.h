#pragma once
#include "engine/core/Component.h"

namespace Orvane::Systems::UI {

// Base of components that a panel tells when it opens (Activated) and closes (Deactivated).
class UIBehaviour_Component : public engine::Behaviour {
 public:
  bool isActive = false;
  virtual void Activated() { isActive = true; }
  virtual void Deactivated() { isActive = false; }
  void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace Orvane::Systems::UI
