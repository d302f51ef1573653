#pragma once
#include "engine/core/DataAsset.h"
#include "engine/core/Subscriptions.h"

namespace Orvane::Systems::Core::ReactiveVariables {
class BoolVariable;
class FloatVariable;
class IntVariable;
}  // namespace Orvane::Systems::Core::ReactiveVariables
class LevelEnded_Event;

// Adds the level's score to the currency at every LevelEnded_Event: the score rounded to the
// nearest whole number (halves to even), one read and one write of the currency. The sum is
// held to the 32-bit range, with a warning, instead of wrapping to a negative currency. The
// score itself is left as it is (the next LevelBegin_Event clears it). While `_noEarnings` is
// true (the daily flight) nothing is added.
class CurrencyManager : public engine::DataAsset {
 public:
  using FloatVariable = Orvane::Systems::Core::ReactiveVariables::FloatVariable;
  using IntVariable = Orvane::Systems::Core::ReactiveVariables::IntVariable;

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

  IntVariable* currency() const { return _currency; }
  FloatVariable* score() const { return _score; }

 private:
  void OnLevelEnded(const LevelEnded_Event&);

  IntVariable* _currency = nullptr;
  FloatVariable* _score = nullptr;
  Orvane::Systems::Core::ReactiveVariables::BoolVariable* _noEarnings = nullptr;
  engine::Subscriptions<1> _subscriptions;
};
