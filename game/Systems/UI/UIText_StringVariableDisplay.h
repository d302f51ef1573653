#pragma once
#include "game/Systems/Core/UIElements/TextElement.h"

namespace Orvane::Systems::Core::ReactiveVariables {
class StringVariable;
}

// A canvas text showing a string variable as it is; it refreshes at every activation and on
// each change.
class UIText_StringVariableDisplay : public Orvane::Systems::Core::UIElements::TextElement {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;
  void UpdateText();

  Orvane::Systems::Core::ReactiveVariables::StringVariable* _variable = nullptr;
};
