#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"
#include "game/Systems/Core/UIElements/TextElement.h"

namespace Orvane::Systems::Core::ReactiveVariables {
class IntVariable;
}
namespace ov_thudder::Scripts::Utils {
class DistanceChecker;
}
class LevelBegin_Event;
class LevelStarted_Event;

// The play screen's distance readout with the level's goal: `_goalContext` with {0} for the
// distance flown and {1} for the distance that passes the level (the advance share of the
// level's length, rounded up), or `_context` with {0} alone while no level length is known.
// From each level begin until the kick it shows 0, whatever the distance variable still holds
// from the flight before; from the kick on it follows `_distance`.
class UIGoalDistanceDisplay : public Orvane::Systems::Core::UIElements::TextElement {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;
  void UpdateText();

  // The distance that passes the current level, or -1 when no level length is known.
  int GoalDistance();

 private:
  void OnLevelBegin(const LevelBegin_Event&);
  void OnKick(const LevelStarted_Event&);

  Orvane::Systems::Core::ReactiveVariables::IntVariable* _distance = nullptr;
  std::string _context;
  std::string _goalContext;
  engine::Handle<ov_thudder::Scripts::Utils::DistanceChecker> _checker;
  bool _kicked = false;
  engine::Subscriptions<3> _subscriptions;
};
