#pragma once
#include <string>

#include "game/Systems/Core/UIElements/VariableTextElement.h"

// A canvas text showing a variable: the value, or the `_context` pattern with {0} for it. It
// subscribes on activation and updates at start and on each change; `RefreshOnEnable` (the
// integer display) also updates at every activation.
template <class Variable, bool RefreshOnEnable>
class UITextVariableDisplay : public Orvane::Systems::Core::UIElements::VariableTextElement<Variable, RefreshOnEnable> {
 public:
  void Start() override { this->UpdateText(); }
  void VisitFields(engine::FieldVisitor& v) override;

  std::string _context;

 protected:
  std::string TextOf(const Variable& variable) const override;
};
