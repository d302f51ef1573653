#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/Subscriptions.h"

namespace Orvane::Systems::Core::ReactiveVariables {
class BoolVariable;
class StringVariable;
}  // namespace Orvane::Systems::Core::ReactiveVariables
class LevelsManager;
class LevelSpawned_Event;

// The daily flight: one extra level a day, the same for every player on that day. Its seed
// comes from the local date alone ("2027-01-04"); the seed picks the level's template from the
// level list and seeds the game's random source as the level is made, so its draws (the
// balloons' colours, the scores of its hits) are the day's too.
//
// Begin() puts the day's level in place of the current one (LevelsManager::StartExtraLevel)
// and starts it at once (LevelBegin_Event). The player's current upgrades apply, since the
// campaign's current level stays current; `_active` is true until the campaign's level is
// back, which the continue button brings, and while it is true the currency earns nothing.
// The campaign's level index never moves for it.
class DailyFlight : public engine::DataAsset {
 public:
  // Today's local date as YYYY-MM-DD, or the date SetToday fixed.
  static std::string Today();
  // Fixes the date Today reports (tests); nothing goes back to the clock.
  static void SetToday(std::optional<std::string> date);
  // The day's seed: a hash of the date's text, the same on every device.
  static uint64_t SeedOf(const std::string& date);

  // Starts today's flight; nothing while one is under way or before the first level exists.
  void Begin();
  bool active() const;

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

  LevelsManager* levels() const { return _levels; }

 private:
  void OnLevelSpawned(const LevelSpawned_Event&);

  LevelsManager* _levels = nullptr;
  Orvane::Systems::Core::ReactiveVariables::BoolVariable* _active = nullptr;
  engine::Subscriptions<1> _subscriptions;
};
