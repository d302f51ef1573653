/*
 * Keeps the best distance and score per level, and per daily flight, as one JSON object inside a
 * string variable, together with what is needed to replay the farthest flight. Data for a flight
 * is gathered in steps: OnLevelBegin clears the zone, OnTap notes it, OnKick notes seed and
 * upgrades, and OnLevelEnded compares and stores. Refresh then derives the display texts and flags
 * from the stored string, and does so again at every level spawn. Watch and clip requests are
 * one-shot values that another object takes out.
 */
#include "game/Scripts/Gameplay/PersonalBests.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Scripts/Gameplay/DailyFlight.h"
#include "game/Scripts/Gameplay/LevelsManager.h"
#include "game/Scripts/Gameplay/PowerMeter.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/Log.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Core/ReactiveVariables/StringVariable.h"
#include "game/Systems/Input/CustomInput.h"

using nlohmann::json;
using Orvane::Systems::Utility::Log;
using Orvane::Thudder::Scripts::Events::EventManager;

namespace {

// These members describe one flight and belong together: they are written as a group and erased as
// a group, and an entry lacking one of them has no replay.
constexpr const char* kFlightMembers[] = {"level", "zone", "seed", "power", "multiplier"};

// Marks daily records among the level records in the same object. A level template's name must not
// begin with it, or its record would be handled as a daily one.
constexpr const char* kDailyPrefix = "Daily ";

// Built anew at each call, so the key changes as soon as Today() does.
std::string DailyKey() { return kDailyPrefix + DailyFlight::Today(); }

// Tests presence only; the types are tested in FlightIdOf.
bool HasFlight(const json& entry) {
  return std::all_of(std::begin(kFlightMembers), std::end(kFlightMembers),
                     [&](const char* m) { return entry.contains(m); });
}

// The id as `thudder simulate --replay` reads it: upgrade levels counted from 1, as the cards
// show them (the entry keeps the tables' indexes).
std::string FlightIdOf(const json& entry) {
  // The types are tested first because the library's get throws on a mismatch, and the stored text
  // may hold anything. A negative seed is refused here too, as it does not parse as unsigned.
  if (!HasFlight(entry) || !entry["zone"].is_string() || !entry["level"].is_number_integer() ||
      !entry["seed"].is_number_unsigned() || !entry["power"].is_number_integer() ||
      !entry["multiplier"].is_number_integer())
    return "";
  // Level 3, zone "A", seed 812, power index 0 and multiplier index 2 give "3:A:812:1:3". The
  // level is stored counting from 1 already, so it gets no addition.
  return fmt::format("{}:{}:{}:{}:{}", entry["level"].get<int64_t>(), entry["zone"].get<std::string>(),
                     entry["seed"].get<uint64_t>(), entry["power"].get<int64_t>() + 1,
                     entry["multiplier"].get<int64_t>() + 1);
}

// A missing member and one of another type both read as 0.
int32_t IntMember(const json& entry, const char* name) {
  const auto it = entry.find(name);
  return it != entry.end() && it->is_number_integer() ? it->get<int32_t>() : 0;
}

// Why a stored flight cannot replay on the current content; "" when it can.
std::string FlightFault(const json& entry, const LevelsManager& levels) {
  // An id that is not empty proves that all five members exist with the right types, so the
  // lookups below can read them without further tests.
  const std::string id = FlightIdOf(entry);
  if (id.empty()) return "its flight id is incomplete";
  const int32_t index = levels.CurrentLevelIndex();
  // The stored number counts from 1 and the index from 0: a stored 3 matches index 2. Moving a
  // level within the list therefore ends the replay of its best flight.
  if (entry["level"].get<int64_t>() != index + 1)
    return fmt::format("its level is now number {} of the list, not {}", index + 1, entry["level"].get<int64_t>());
  const ov_thudder::Level& level = levels.levels()[static_cast<size_t>(index)];
  for (auto [system, member] :
       {std::pair{level.powerUpgrades, "power"}, {level.scoreMultiplierUpgrades, "multiplier"}}) {
    const int64_t stored = entry[member].get<int64_t>();
    // A level without an upgrade system counts as a table of one entry, so only a stored 0 passes.
    // That is the value OnKick notes in the same case.
    const int64_t count = system ? system->LevelCount() : 1;
    if (stored < 0 || stored >= count)
      return fmt::format("its {} upgrade level {} is not in the table (levels 1 to {})", member, stored + 1, count);
  }
  const engine::GameObject* instance = levels.currentLevelGO();
  const PowerMeter* meter = instance ? instance->GetComponentInChildren<PowerMeter>(true) : nullptr;
  const std::string zone = entry["zone"].get<std::string>();
  // The zone is judged only when a meter is there to compare with; without an instance or a meter
  // the flight is given the benefit of the doubt and kept.
  if (meter && std::none_of(meter->powerLevels().begin(), meter->powerLevels().end(),
                            [&](const PowerLevels& z) { return z.level == zone; }))
    return "its zone \"" + zone + "\" is no longer on the level's power meter";
  return "";
}

}  // namespace

std::string PersonalBests::CurrentKey() const {
  // An active daily flight takes precedence, since the levels manager still reports the campaign's
  // entry during it. An empty result means there is no key to store or read under.
  if (_daily && _daily->active()) return DailyKey();
  const ov_thudder::Level* level = _levels ? _levels->CurrentLevel() : nullptr;
  return level ? level->obj.name() : std::string();
}

std::optional<PersonalBests::Record> PersonalBests::CurrentRecord() const { return RecordOf(CurrentKey()); }

std::optional<PersonalBests::Record> PersonalBests::RecordOf(const std::string& key) const {
  if (!_bests || key.empty()) return std::nullopt;
  // The last argument turns exceptions off: malformed text gives a discarded value, which is not
  // an object and so ends as "no record" in the next test.
  const json all = json::parse(_bests->Value(), nullptr, false);
  if (!all.is_object() || !all.contains(key) || !all[key].is_object()) return std::nullopt;
  const json& entry = all[key];
  return Record{IntMember(entry, "distance"), IntMember(entry, "score"), FlightIdOf(entry)};
}

void PersonalBests::RequestWatch() {
  // Without a complete flight the request is not touched, so an earlier one that was not yet taken
  // stays.
  if (auto record = CurrentRecord(); record && !record->flight.empty()) _watchRequest = record->flight;
}

std::string PersonalBests::TakeWatchRequest() { return std::exchange(_watchRequest, {}); }

void PersonalBests::RequestClip() { _clipRequested = true; }

std::optional<PersonalBests::Flight> PersonalBests::TakeClipRequest() {
  // No value means nobody asked for a clip. A request made before any flight has ended yields an
  // empty Flight instead, so the caller can tell the two apart.
  if (!std::exchange(_clipRequested, false)) return std::nullopt;
  return _lastFlight.value_or(Flight{});
}

// Once the meter has stopped, further taps leave the noted zone alone, so it stays that of the tap
// that counted.
void PersonalBests::OnTap() {
  engine::GameObject* instance = _levels ? _levels->currentLevelGO() : nullptr;
  PowerMeter* meter = instance ? instance->GetComponentInChildren<PowerMeter>() : nullptr;
  // Heard before the meter itself (this asset subscribed first), so the pointer is where the
  // meter is about to read it.
  if (meter && !meter->stopped() && meter->pointer()) _zone = meter->WrapAngle(meter->pointer()->localEulerAngles().y);
}

void PersonalBests::OnKick(const Thudder_Event&) {
  // Noted at the kick and not at the end of the level, so an upgrade level that changes in between
  // does not get into the record.
  _seed = static_cast<uint64_t>(engine::Time::frameCount());
  const ov_thudder::Level* level = _levels ? _levels->CurrentLevel() : nullptr;
  _power = level && level->powerUpgrades ? level->powerUpgrades->CurrentLevelIndex() : 0;
  _multiplier = level && level->scoreMultiplierUpgrades ? level->scoreMultiplierUpgrades->CurrentLevelIndex() : 0;
}

void PersonalBests::OnLevelBegin(const LevelBegin_Event&) {
  // Without this a level that ends with no usable tap would be stored with the zone of the level
  // before.
  _zone.clear();
  if (_newBest) _newBest->SetValue(false);
}

void PersonalBests::OnLevelEnded(const LevelEnded_Event&) {
  const std::string key = CurrentKey();
  const bool daily = key.rfind(kDailyPrefix, 0) == 0;
  if (!_bests || !_distance || !_score || key.empty()) return;
  // Unreadable text is replaced by an empty object, and a missing entry is created by the lookup.
  // Both exist only in this local copy until a new best writes it back.
  json all = json::parse(_bests->Value(), nullptr, false);
  if (!all.is_object()) all = json::object();
  json& entry = all[key];
  if (!entry.is_object()) entry = json::object();
  const int32_t distance = _distance->Value();
  const double rounded = std::nearbyint(static_cast<double>(_score->Value()));
  // Converting a double beyond the range of int32_t is undefined behaviour, so it is clamped
  // first: 3e9 becomes 2147483647. NaN and the infinities become 0.
  const int32_t score =
      std::isfinite(rounded) ? static_cast<int32_t>(std::clamp(rounded, -2147483648.0, 2147483647.0)) : 0;
  const json flight = {{"level", _levels->CurrentLevelIndex() + 1},
                       {"zone", _zone},
                       {"seed", _seed},
                       {"power", _power},
                       {"multiplier", _multiplier}};
  const bool replayable = !_zone.empty() && !daily;
  // Set before the return below, so a clip can be asked for after a flight that was no best. Daily
  // flights and those without a zone get an empty id.
  _lastFlight = Flight{key, distance, replayable ? FlightIdOf(flight) : ""};
  // Without this case a first flight of 0 m would not be stored, since 0 is not greater than the 0
  // read for a missing member.
  const bool first = !entry.contains("distance");
  const bool farther = first || distance > IntMember(entry, "distance");
  // Distance and score are kept independently and may come from different flights. With 120 m and
  // 900 stored, a flight of 110 m and 950 changes only the score, and the replay stays that of the
  // 120 m flight.
  const bool higher = first || score > IntMember(entry, "score");
  if (!farther && !higher) return;
  if (farther) {
    entry["distance"] = distance;
    // A flight whose tap found no zone (the meter was gone) has nothing to replay.
    if (replayable) {
      entry.update(flight);
    } else {
      // The members left from the earlier, shorter flight must go, or they would be offered as the
      // replay of the new distance.
      for (const char* m : kFlightMembers) entry.erase(m);
    }
  }
  if (higher) entry["score"] = score;
  // Only today's daily record is kept.
  for (auto it = all.begin(); it != all.end();)
    it = it.key().rfind(kDailyPrefix, 0) == 0 && it.key() != DailyKey() ? all.erase(it) : std::next(it);
  // The string is written before Refresh, which reads it back to build the texts, and the save is
  // asked for last, when all variables hold their new values.
  _bests->SetValue(all.dump());
  if (_newBest) _newBest->SetValue(true);
  Refresh();
  if (_onSaveEvent) _onSaveEvent->Invoke();
}

void PersonalBests::OnLevelSpawned(const LevelSpawned_Event&) { Refresh(); }

void PersonalBests::Refresh() {
  const std::string key = CurrentKey();
  json all = _bests ? json::parse(_bests->Value(), nullptr, false) : json();
  // An empty string is the normal state before the first best and gives no warning. The flag
  // limits the message to one, as Refresh runs at every spawn.
  if (_bests && !_bests->Value().empty() && !all.is_object() && !_reportedUnreadable) {
    _reportedUnreadable = true;
    Log::Warning("PersonalBests '" + name() + "': the saved bests in '" + _bests->name() +
                 "' are not a JSON object; they are replaced by the next best flight");
  }
  const bool known = all.is_object() && !key.empty() && all.contains(key) && all[key].is_object();
  if (known && HasFlight(all[key])) {
    if (std::string fault = FlightFault(all[key], *_levels); !fault.empty()) {
      Log::Warning(fmt::format("PersonalBests '{}': the best flight of {} ({}) no longer replays: {}; it is dropped",
                               name(), key, FlightIdOf(all[key]), fault));
      // Only the replay is dropped; distance and score stay in the entry. No save is requested
      // here, just the variable is changed.
      for (const char* m : kFlightMembers) all[key].erase(m);
      _bests->SetValue(all.dump());
    }
  }
  // Parsed again from the variable, so a replay dropped just above is already missing here and
  // `_hasBestFlight` turns false.
  const std::optional<Record> record = known ? CurrentRecord() : std::nullopt;
  Show(_bestText, "_bestTextContext", _bestTextContext, record);
  // Looked up by its own key, so the daily best is shown during campaign levels as well.
  Show(_dailyBestText, "_dailyBestTextContext", _dailyBestTextContext, RecordOf(DailyKey()));
  if (_hasBest) _hasBest->SetValue(record.has_value());
  if (_hasBestFlight) _hasBestFlight->SetValue(record && !record->flight.empty());
}

void PersonalBests::Show(StringVariable* target, const char* field, const std::string& context,
                         const std::optional<Record>& record) {
  if (!target) return;
  std::string text;
  // The format text is content, so its errors appear only at run time: they are logged and the
  // target gets an empty text. A context "{} m, {} pts" with 137 and 900 gives "137 m, 900 pts".
  if (record) try {
      text = fmt::format(fmt::runtime(context), record->distance, record->score);
    } catch (const fmt::format_error& e) {
      Log::Error("PersonalBests '" + name() + "': " + field + " \"" + context + "\" is no format: " + e.what());
    }
  target->SetValue(text);
}

void PersonalBests::OnEnable() {
  // Without a tap input no zone is noted, and best flights are then stored without a replay.
  if (_tapInput) _subscriptions.Add<&PersonalBests::OnTap>(_tapInput->onPointerDown, this);
  _subscriptions.Add<&PersonalBests::OnKick>(EventManager::Channel<Thudder_Event>(), this);
  _subscriptions.Add<&PersonalBests::OnLevelBegin>(EventManager::Channel<LevelBegin_Event>(), this);
  _subscriptions.Add<&PersonalBests::OnLevelEnded>(EventManager::Channel<LevelEnded_Event>(), this);
  _subscriptions.Add<&PersonalBests::OnLevelSpawned>(EventManager::Channel<LevelSpawned_Event>(), this);
}

void PersonalBests::OnDisable() { _subscriptions.Clear(); }

void PersonalBests::VisitFields(engine::FieldVisitor& v) {
  v.Field("_bests", _bests);
  v.Field("_levels", _levels);
  v.Field("_distance", _distance);
  v.Field("_score", _score);
  v.Field("_tapInput", _tapInput);
  v.Field("_newBest", _newBest);
  v.Field("_hasBest", _hasBest);
  v.Field("_hasBestFlight", _hasBestFlight);
  v.Field("_bestText", _bestText);
  v.Field("_onSaveEvent", _onSaveEvent);
  v.Field("_daily", _daily);
  v.Field("_dailyBestText", _dailyBestText);
  v.Field("_bestTextContext", _bestTextContext);
  v.Field("_dailyBestTextContext", _dailyBestTextContext);
}

ENGINE_REGISTER_TYPE(PersonalBests)

ENGINE_REGISTER_TYPE_CHECK(PersonalBests, [](PersonalBests& b, engine::ContentCheckContext& ctx) {
  // Only these two are faults; the other references are tested for null where they are used, and a
  // missing one switches off its own part.
  if (!b.bests()) ctx.Fault(&b, "_bests is not set: no best flight would be kept");
  if (!b.levels()) ctx.Fault(&b, "_levels is not set: a best cannot be told to its level");
})
