/*
 * Pays the score into the currency when a level ends. The sum is done in double, where it can pass
 * the integer range without overflowing, and is clamped before the single write back.
 */
#include "game/Scripts/Gameplay/CurrencyManager.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/Log.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"

using Orvane::Systems::Utility::Log;
using Orvane::Thudder::Scripts::Events::EventManager;

void CurrencyManager::OnLevelEnded(const LevelEnded_Event&) {
  // Tested before the references, so a missing one is not logged while earnings are off.
  if (_noEarnings && _noEarnings->Value()) return;
  if (!_currency || !_score) {
    Log::Error("CurrencyManager '" + name() + "': _currency or _score is not set; the score is not added");
    return;
  }
  // Both limits are exact in a double, so the comparisons are exact and the final cast stays in
  // range.
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  const double earned = std::nearbyint(static_cast<double>(_score->Value()));  // halves to even
  // A NaN score counts as 0. It would pass both range tests below, and casting it to an integer is
  // undefined; an infinite score is left to the clamp.
  double sum = static_cast<double>(_currency->Value()) + (std::isnan(earned) ? 0.0 : earned);
  if (sum > kMax || sum < kMin) {
    Log::Warning("CurrencyManager '" + name() + "': the currency would leave the 32-bit range; it stops at " +
                 (sum > kMax ? std::string("2147483647") : std::string("-2147483648")));
    // For example, 2147483000 + 1000 is above the maximum, so 2147483647 is stored.
    sum = sum > kMax ? kMax : kMin;
  }
  _currency->SetValue(static_cast<int32_t>(sum));
}

void CurrencyManager::OnEnable() {
  _subscriptions.Add<&CurrencyManager::OnLevelEnded>(EventManager::Channel<LevelEnded_Event>(), this);
}
void CurrencyManager::OnDisable() { _subscriptions.Clear(); }

void CurrencyManager::VisitFields(engine::FieldVisitor& v) {
  v.Field("_currency", _currency);
  v.Field("_score", _score);
  v.Field("_noEarnings", _noEarnings);
}

ENGINE_REGISTER_TYPE(CurrencyManager)

ENGINE_REGISTER_TYPE_CHECK(CurrencyManager, [](CurrencyManager& c, engine::ContentCheckContext& ctx) {
  if (!c.currency()) ctx.Fault(&c, "_currency is not set: earnings would be lost");
  if (!c.score()) ctx.Fault(&c, "_score is not set: nothing would be earned");
})
