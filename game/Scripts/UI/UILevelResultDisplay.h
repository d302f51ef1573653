#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"
#include "game/Systems/Core/UIElements/TextElement.h"

namespace engine {
class Text;
}
namespace Orvane::Systems::Core::ReactiveVariables {
class FloatVariable;
}
class LevelsManager;
class LevelEnded_Event;

// The finish screen's title: whether the flight passed the level. At every level end (and at
// activation) it writes `_clearedText` when the progression reached the level manager's
// advance share, else `_closeText` with {0} for the progression in whole percent (rounded
// down, so 94.9 % never reads as a pass). The optional `_note` below it says what follows:
// `_lastLevelNote` when the last level of the list was cleared (it now repeats), else
// `_retryNote` when the level will be played again, else nothing.
class UILevelResultDisplay : public Orvane::Systems::Core::UIElements::TextElement {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;
  void UpdateText();

 private:
  void OnLevelEnded(const LevelEnded_Event&) { UpdateText(); }

  Orvane::Systems::Core::ReactiveVariables::FloatVariable* _progression = nullptr;
  LevelsManager* _levelsManager = nullptr;
  engine::Handle<engine::Text> _note;
  std::string _clearedText;
  std::string _closeText;
  std::string _lastLevelNote;
  std::string _retryNote;
  engine::Subscriptions<1> _subscriptions;
};
