/*
 * Turns the local date into a seed and starts one extra level from it through the levels manager.
 * The manager decides whether a flight is under way; `_active` mirrors that answer, set by Begin()
 * and brought back in line at each level spawn.
 */
#include "game/Scripts/Gameplay/DailyFlight.h"

#include <fmt/format.h>
#include <ctime>

#include "engine/core/Random.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Scripts/Gameplay/LevelsManager.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"

using Orvane::Thudder::Scripts::Events::EventManager;

namespace {
std::optional<std::string>& FixedDate() {
  static std::optional<std::string> date;
  return date;
}
}  // namespace

std::string DailyFlight::Today() {
  if (FixedDate()) return *FixedDate();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 127 and 0 become 2027 and 01.
  return fmt::format("{:04}-{:02}-{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void DailyFlight::SetToday(std::optional<std::string> date) { FixedDate() = std::move(date); }

uint64_t DailyFlight::SeedOf(const std::string& date) {
  uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a: fixed on every platform, unlike std::hash
  // Bytes are read as unsigned, so the hash does not depend on whether plain char is signed.
  for (const unsigned char c : "daily " + date) {
    hash ^= c;
    hash *= 0x100000001B3ull;
  }
  return hash;
}

bool DailyFlight::active() const { return _levels && _levels->extraLevel(); }

void DailyFlight::Begin() {
  // The test for an empty list also keeps the modulo below from dividing by zero.
  if (!_levels || _levels->levels().empty() || active() || !_levels->currentLevelGO()) return;
  const uint64_t seed = SeedOf(Today());
  // The pick depends on the list's length and order too: with 7 levels, a seed of 23 gives index
  // 2.
  const ov_thudder::Level& level = _levels->levels()[seed % _levels->levels().size()];
  // Seeded just before the level is made, so no other draw from Begin() comes between.
  engine::Random::InitState(seed);
  _levels->StartExtraLevel(level.obj);
  // The level may not have started; then neither the flag nor the event may announce it.
  if (!active()) return;
  // Set before the event is raised, so its listeners already find the flag true.
  if (_active) _active->SetValue(true);
  EventManager::Raise(LevelBegin_Event{});
}

// The campaign's level is back (or the extra level could not start).
void DailyFlight::OnLevelSpawned(const LevelSpawned_Event&) {
  // Written only when it differs, so a spawn that changes nothing causes no write.
  if (_active && _active->Value() != active()) _active->SetValue(active());
}

void DailyFlight::OnEnable() {
  _subscriptions.Add<&DailyFlight::OnLevelSpawned>(EventManager::Channel<LevelSpawned_Event>(), this);
}
void DailyFlight::OnDisable() { _subscriptions.Clear(); }

void DailyFlight::VisitFields(engine::FieldVisitor& v) {
  v.Field("_levels", _levels);
  v.Field("_active", _active);
}

ENGINE_REGISTER_TYPE(DailyFlight)

ENGINE_REGISTER_TYPE_CHECK(DailyFlight, [](DailyFlight& d, engine::ContentCheckContext& ctx) {
  if (!d.levels()) ctx.Fault(&d, "_levels is not set: there is no level to fly the daily flight on");
})
