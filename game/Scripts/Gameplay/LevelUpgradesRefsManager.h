#pragma once
#include "engine/core/DataAsset.h"
#include "engine/core/Subscriptions.h"

class LevelsManager;
class LevelSpawned_Event;

namespace Orvane::Thudder::Scripts::Events {

class FloatUpgradeReference;

// Points the kick-power and score-multiplier references at the current level's upgrade
// systems: once when activated, and again at every LevelSpawned_Event (power first, then the
// score multiplier; every write notifies, also when it writes the same system again).
class LevelUpgradesRefsManager : public engine::DataAsset {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

  LevelsManager* levelsManager() const { return _levelsManager; }
  FloatUpgradeReference* powerUpgradesRef() const { return _powerUpgradesRef; }
  FloatUpgradeReference* scoreMultiplierUpgradesRef() const { return _scoreMultiplierUpgradesRef; }

 private:
  void OnLevelSpawned(const LevelSpawned_Event&) { Bind(); }
  void Bind();

  LevelsManager* _levelsManager = nullptr;
  FloatUpgradeReference* _powerUpgradesRef = nullptr;
  FloatUpgradeReference* _scoreMultiplierUpgradesRef = nullptr;
  engine::Subscriptions<1> _subscriptions;
};

}  // namespace Orvane::Thudder::Scripts::Events
