#pragma once
#include <string>

#include "game/Systems/Core/UIElements/VariableTextElement.h"

namespace Orvane::Systems::Core::ReactiveVariables {
class IntVariable;
}

// Shows the level a player is on, counting from 1, on its canvas text: the level index
// `_variable` plus one, or the `_context` pattern with {0} for it ("Level {0}"). Refreshes at
// every activation and on each change of the index, so the badge is right on every screen.
class UILevelNumberDisplay : public Orvane::Systems::Core::UIElements::VariableTextElement<
                                 Orvane::Systems::Core::ReactiveVariables::IntVariable, true> {
 public:
  void VisitFields(engine::FieldVisitor& v) override;

  Orvane::Systems::Core::ReactiveVariables::IntVariable* variable() const { return _variable; }

 protected:
  std::string TextOf(const Orvane::Systems::Core::ReactiveVariables::IntVariable& variable) const override;

 private:
  std::string _context;
};
