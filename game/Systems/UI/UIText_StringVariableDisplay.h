#pragma once
#include <string>

#include "game/Systems/Core/UIElements/VariableTextElement.h"

namespace Orvane::Systems::Core::ReactiveVariables {
class StringVariable;
}

// A canvas text showing a string variable as it is; it refreshes at every activation and on
// each change.
class UIText_StringVariableDisplay : public Orvane::Systems::Core::UIElements::VariableTextElement<
                                         Orvane::Systems::Core::ReactiveVariables::StringVariable, true> {
 public:
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  std::string TextOf(const Orvane::Systems::Core::ReactiveVariables::StringVariable& variable) const override;
};
