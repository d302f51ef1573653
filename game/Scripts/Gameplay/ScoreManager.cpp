/*
 * Draws random points for a hit, scales them by the current upgrade value and adds them to a
 * shared score variable. The upgrade is looked up through its reference on every hit, so a newly
 * bought level or a newly bound upgrade counts from the next hit on. The level-begin event sets
 * the same variable back to 0 while the asset is enabled.
 */
#include "game/Scripts/Gameplay/ScoreManager.h"

#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Scripts/Gameplay/FloatUpgradeReference.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/Log.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"

using Orvane::Systems::Utility::Log;
using Orvane::Thudder::Scripts::Events::EventManager;

int32_t ScoreManager::AddScore() {
  const float r = engine::Random::Range(_valueRange.x, _valueRange.y);
  float m = 1;
  if (_scoreMultiplierUpgradeRef && _scoreMultiplierUpgradeRef->thisRef()) {
    m = _scoreMultiplierUpgradeRef->thisRef()->CurrentLevelValue();
  } else if (!_reportedUnbound) {
    // Set on the first miss, so later hits without an upgrade do not fill the log.
    _reportedUnbound = true;
    Log::Error("ScoreManager '" + name() +
               "': the score-multiplier reference (_scoreMultiplierUpgradeRef) points at no upgrade; "
               "points are not multiplied");
  }
  // The product of two floats is exact in double, so no float rounding can push it past a whole
  // number before the ceiling. A draw of 7.2 times 1.5 gives about 10.8, hence 11 points.
  const double points = std::ceil(static_cast<double>(r) * static_cast<double>(m));
  int32_t n = 0;
  // The limits are tested before the cast because converting an out-of-range double to an integer
  // is undefined. NaN fails both comparisons and leaves `n` at 0.
  if (points >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    n = std::numeric_limits<int32_t>::max();
  else if (points <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    n = std::numeric_limits<int32_t>::min();
  else if (!std::isnan(points))
    n = static_cast<int32_t>(points);
  if (_scoreVariable) _scoreVariable->SetValue(_scoreVariable->Value() + static_cast<float>(n));
  return n;
}

void ScoreManager::ResetScore(const LevelBegin_Event&) {
  if (_scoreVariable) _scoreVariable->SetValue(0);
}

void ScoreManager::OnEnable() {
  _subscriptions.Add<&ScoreManager::ResetScore>(EventManager::Channel<LevelBegin_Event>(), this);
}
void ScoreManager::OnDisable() { _subscriptions.Clear(); }

void ScoreManager::VisitFields(engine::FieldVisitor& v) {
  v.Field("_valueRange", _valueRange);
  v.Field("_scoreVariable", _scoreVariable);
  v.Field("_scoreMultiplierUpgradeRef", _scoreMultiplierUpgradeRef);
}

ENGINE_REGISTER_TYPE(ScoreManager)

ENGINE_REGISTER_TYPE_CHECK(ScoreManager, [](ScoreManager& s, engine::ContentCheckContext& ctx) {
  if (!s.scoreVariable()) ctx.Fault(&s, "_scoreVariable is not set: hits would score nothing");
  if (!s.scoreMultiplierUpgradeRef())
    ctx.Fault(&s, "_scoreMultiplierUpgradeRef is not set: points would not follow the score-multiplier upgrade");
})
