#pragma once
#include <string>

#include "game/Systems/Core/UIElements/TextElement.h"

// A canvas text showing a variable: the value, or the `_context` pattern with {0} for it. It
// subscribes on activation and updates at start and on each change; `RefreshOnEnable` (the
// integer display) also updates at every activation.
template <class Variable, bool RefreshOnEnable>
class UITextVariableDisplay : public Orvane::Systems::Core::UIElements::TextElement {
 public:
  void OnEnable() override;
  void Start() override { UpdateText(); }
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;
  void UpdateText();

  Variable* _variable = nullptr;
  std::string _context;
};
