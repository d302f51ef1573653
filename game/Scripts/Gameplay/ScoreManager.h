#pragma once
#include <cstdint>

#include "engine/core/DataAsset.h"
#include "engine/core/Subscriptions.h"
#include "engine/math/Vector2.h"

namespace Orvane::Systems::Core::ReactiveVariables {
class FloatVariable;
}
namespace Orvane::Thudder::Scripts::Events {
class FloatUpgradeReference;
}
class LevelBegin_Event;

// The level's score: cleared at every LevelBegin_Event, raised by AddScore for each rewarded
// hit.
class ScoreManager : public engine::DataAsset {
 public:
  using FloatVariable = Orvane::Systems::Core::ReactiveVariables::FloatVariable;
  using FloatUpgradeReference = Orvane::Thudder::Scripts::Events::FloatUpgradeReference;

  // Points for one hit: a uniform draw in `_valueRange` (both ends included) times the
  // current score-multiplier upgrade value, rounded up to a whole number (held to the 32-bit
  // range), added to the score. Returns the points. With the reference unbound the multiplier
  // is 1 (an error is logged once); without a score variable the points are only returned.
  int32_t AddScore();

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

  FloatVariable* scoreVariable() const { return _scoreVariable; }
  FloatUpgradeReference* scoreMultiplierUpgradeRef() const { return _scoreMultiplierUpgradeRef; }

 private:
  void ResetScore(const LevelBegin_Event&);

  engine::Vector2 _valueRange{0, 0};
  FloatVariable* _scoreVariable = nullptr;
  FloatUpgradeReference* _scoreMultiplierUpgradeRef = nullptr;
  bool _reportedUnbound = false;
  engine::Subscriptions<1> _subscriptions;
};
