/*
 * Writes the distance flown and the distance needed to pass the level into one text. Changes of
 * the distance variable, a level begin and a kick all lead to UpdateText, which rebuilds the whole
 * string. The _kicked flag decides whether the variable's value or 0 is shown, so both event
 * handlers set it before they refresh.
 */
#include "game/Scripts/UI/UIGoalDistanceDisplay.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Scripts/Gameplay/LevelsManager.h"
#include "game/Scripts/Utils/DistanceChecker.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Utility/NumberFormat.h"

using Orvane::Systems::Utility::NumberFormat;
using Orvane::Thudder::Scripts::Events::EventManager;
using ov_thudder::Scripts::Utils::DistanceChecker;

void UIGoalDistanceDisplay::OnEnable() {
  if (_distance) _subscriptions.Add<&UIGoalDistanceDisplay::UpdateText>(_distance->onValueChanged, this);
  _subscriptions.Add<&UIGoalDistanceDisplay::OnLevelBegin>(EventManager::Channel<LevelBegin_Event>(), this);
  _subscriptions.Add<&UIGoalDistanceDisplay::OnKick>(EventManager::Channel<LevelStarted_Event>(), this);
  UpdateText();
}

void UIGoalDistanceDisplay::OnDisable() { _subscriptions.Clear(); }

void UIGoalDistanceDisplay::OnLevelBegin(const LevelBegin_Event&) {
  _kicked = false;
  UpdateText();
}

void UIGoalDistanceDisplay::OnKick(const LevelStarted_Event&) {
  _kicked = true;
  UpdateText();
}

int UIGoalDistanceDisplay::GoalDistance() {
  // The level instance changes at every continue: look its checker up again once it is gone.
  if (!_checker) _checker = engine::Runtime::Current().FindFirstObjectOfType<DistanceChecker>();
  const DistanceChecker* checker = _checker.get();
  // The negated comparison also turns away NaN, and the finite test turns away infinity, which has
  // no int value to convert to.
  if (!checker || !(checker->_totalDistance > 0) || !std::isfinite(checker->_totalDistance)) return -1;
  // The small subtraction keeps float noise from adding a unit: a product of 95.00001 gives 95,
  // while 95.2 still rounds up to 96.
  return static_cast<int>(std::ceil(LevelsManager::kAdvanceProgression * checker->_totalDistance - 1e-3f));
}

void UIGoalDistanceDisplay::UpdateText() {
  double flown = _kicked && _distance ? static_cast<double>(_distance->Value()) : 0.0;
  int goal = GoalDistance();
  if (goal < 0 || _goalContext.empty()) {
    // An empty _context falls back to the bare number.
    SetText(NumberFormat::Composite(_context.empty() ? "{0}" : _context, flown, true));
    return;
  }
  std::string text = NumberFormat::Composite(_goalContext, flown, true);
  // Composite receives only the flown distance, so the goal goes in afterwards as plain digits;
  // just the first {1} is replaced.
  if (size_t at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, std::to_string(goal));
  SetText(text);
}

void UIGoalDistanceDisplay::VisitFields(engine::FieldVisitor& v) {
  v.Field("_distance", _distance);
  v.Field("_context", _context);
  v.Field("_goalContext", _goalContext);
}

ENGINE_REGISTER_TYPE(UIGoalDistanceDisplay)
