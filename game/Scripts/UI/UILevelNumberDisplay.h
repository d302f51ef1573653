#pragma once
#include <string>

#include "game/Systems/Core/UIElements/TextElement.h"

namespace Orvane::Systems::Core::ReactiveVariables {
class IntVariable;
}

// Shows the level a player is on, counting from 1, on its canvas text: the level index
// `_variable` plus one, or the `_context` pattern with {0} for it ("Level {0}"). Refreshes at
// every activation and on each change of the index, so the badge is right on every screen.
class UILevelNumberDisplay : public Orvane::Systems::Core::UIElements::TextElement {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;
  void UpdateText();

  Orvane::Systems::Core::ReactiveVariables::IntVariable* variable() const { return _variable; }

 private:
  Orvane::Systems::Core::ReactiveVariables::IntVariable* _variable = nullptr;
  std::string _context;
};
