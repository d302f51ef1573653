/*
 * Plays a single level from a chosen level, zone, seed and pair of upgrades, and measures what
 * happened. FlightRun points the level list and the upgrade tables at the choice before it starts
 * the game, because the boot spawns the level from them. Each step then runs a frame, lets
 * FlightWatch hash the bones, and hands the frame to the pilot, whose report ends the flight.
 * FlightWatch hooks into the level's own notifications at the kick and supplies the counts and the
 * hash that Result joins with the pilot's report. The choice and the result both have a text form
 * that reads back to the same values.
 */
#include "app/SimulateFlight.h"

#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <tuple>
#include <type_traits>

#include "app/Pilot.h"
#include "app/SimulateGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/StdCompat.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/Scripts/Gameplay/LevelsManager.h"
#include "game/Scripts/Gameplay/PlayerKickReceiver.h"
#include "game/Scripts/Gameplay/PowerMeter.h"
#include "game/Scripts/Obstacles/Balloon.h"
#include "game/Scripts/Obstacles/BaseObstacle.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"

namespace thudder {

using Orvane::Systems::Core::Events::SimpleEvent;
using Orvane::Thudder::Scripts::Events::EventManager;

namespace {

// The pilot gives up on its own long before this; a last guard against a game that never ends.
constexpr int64_t kMaxFrames = int64_t{60} * 60 * 10;

// The number must take up the whole text: "17x", " 17" and "" are refused, as is a value out of
// range for T.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>)
    r = engine::FloatFromChars(text.data(), text.data() + text.size(), out);
  else
    r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size() && !text.empty();
}

// The end of the text counts as a separator, so n separators give n + 1 parts, empty ones
// included, and "" gives one empty part. The parts point into `text` and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// Works on the bits, not the value, so the smallest difference in a position changes the hash, and
// 0.0 and -0.0 count as different. The shifts fix the byte order, lowest byte first, whatever the
// machine's own order is.
void Mix(uint64_t& hash, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i) {
    hash ^= (bits >> (8 * i)) & 0xFF;
    hash *= 0x100000001B3ull;
  }
}

// What the watch gathers. The level's callback lists hold it through shared pointers, so a
// late firing never reaches a watch that is gone.
struct Seen {
  // The caller's list, or null when nobody asked for the single hits.
  std::vector<FlightHit>* hitLog = nullptr;
  double kickTime = 0;
  // Set by an obstacle's own hit callback and used up by the shared notification that follows;
  // empty in between.
  std::string lastObstacle;
  int32_t hits = 0;
  int32_t balloons = 0;
};

}  // namespace

// Counts the flight's obstacle hits (invocations of the obstacles' shared hit notification,
// named after the obstacle whose hit fired it) and popped balloons, and hashes the body's
// bone positions after every frame from the kick to the end of the level.
class FlightWatch {
 public:
  // Registers a plain pointer to this object with the event bus, which is why the destructor must
  // take it off again and why copying is disabled. It has to exist before the kick, since the kick
  // event sets up all the rest.
  FlightWatch(LevelsManager& levels, std::vector<FlightHit>* hitLog)
      : _levels(levels), _seen(std::make_shared<Seen>()) {
    _seen->hitLog = hitLog;
    EventManager::AddListener<Thudder_Event, &FlightWatch::OnKick>(this);
    EventManager::AddListener<LevelEnded_Event, &FlightWatch::OnLevelEnded>(this);
  }
  ~FlightWatch() {
    EventManager::RemoveListener<Thudder_Event, &FlightWatch::OnKick>(this);
    EventManager::RemoveListener<LevelEnded_Event, &FlightWatch::OnLevelEnded>(this);
    for (SimpleEvent* e : _hitEvents) e->Unsubscribe<&FlightWatch::OnObstacleHit>(this);
  }
  FlightWatch(const FlightWatch&) = delete;
  FlightWatch& operator=(const FlightWatch&) = delete;

  // Frames before the kick or after the end add nothing, and neither does the frame during which
  // the end is announced. The hash depends on the order of bones and axes, so reordering either
  // changes it for the same flight.
  void AfterFrame() {
    if (!_kicked || _ended) return;
    for (const auto& handle : _bones)
      if (engine::Rigidbody* rb = handle.get()) {
        const engine::Vector3 p = rb->gameObject()->transform()->position();
        Mix(_trajectory, p.x);
        Mix(_trajectory, p.y);
        Mix(_trajectory, p.z);
      }
  }

  int32_t hits() const { return _seen->hits; }
  int32_t balloons() const { return _seen->balloons; }
  uint64_t trajectory() const { return _trajectory; }

 private:
  // Everything of the level has started by the kick; the hooks go on then.
  void OnKick(const Thudder_Event&) {
    // A second kick event would otherwise restart the clock and hook every obstacle twice.
    if (_kicked) return;
    _kicked = true;
    _seen->kickTime = engine::Time::time();
    engine::GameObject* level = _levels.currentLevelGO();
    // Without a level there is nothing to hook: the counts stay 0 and the hash keeps its starting
    // value.
    if (!level) return;
    for (BaseObstacle* obstacle : level->GetComponentsInChildren<BaseObstacle>(true)) {
      std::string name = obstacle->gameObject()->name();
      // The callback holds its own share of Seen and a copy of the name, not `this`, so it stays
      // valid if it fires after the watch is gone.
      obstacle->onHit.Add(engine::Delegate<>::Function([seen = _seen, name] { seen->lastObstacle = name; }, obstacle));
      SimpleEvent* shared = obstacle->onObstacleHit();
      // Several obstacles can point at the same notification. It is subscribed once, so that one
      // hit is not counted once per obstacle sharing it, and remembered for the destructor to
      // unsubscribe.
      if (shared && std::find(_hitEvents.begin(), _hitEvents.end(), shared) == _hitEvents.end()) {
        shared->Subscribe<&FlightWatch::OnObstacleHit>(this);
        _hitEvents.push_back(shared);
      }
    }
    for (Balloon* balloon : level->GetComponentsInChildren<Balloon>(true))
      balloon->OnExplode.Add(
          engine::Delegate<engine::Vector3>::Function([seen = _seen](engine::Vector3) { ++seen->balloons; }, balloon));
    if (auto* body = level->GetComponentInChildren<PlayerKickReceiver>(true)) _bones = body->_rigidbodies;
  }
  // Relies on the obstacle's own callback having run first to leave its name; a hit without one is
  // logged with an empty name.
  void OnObstacleHit() {
    ++_seen->hits;
    if (_seen->hitLog) _seen->hitLog->push_back({engine::Time::time() - _seen->kickTime, _seen->lastObstacle});
    // Cleared so that a later hit whose obstacle is unknown does not inherit this name.
    _seen->lastObstacle.clear();
  }
  void OnLevelEnded(const LevelEnded_Event&) { _ended = true; }

  LevelsManager& _levels;
  std::shared_ptr<Seen> _seen;
  std::vector<SimpleEvent*> _hitEvents;
  // Taken once at the kick; a handle that yields null is skipped by AfterFrame.
  std::vector<engine::Handle<engine::Rigidbody>> _bones;
  uint64_t _trajectory = 0xCBF29CE484222325ull;
  bool _kicked = false;
  bool _ended = false;
};

namespace {

FlightResult Failed(std::string why) {
  FlightResult r;
  r.failure = std::move(why);
  return r;
}

}  // namespace

std::string FlightId(const FlightSpec& s) {
  return fmt::format("{}:{}:{}:{}:{}", s.level, s.zone, s.seed, ShownUpgradeLevel(s.power),
                     ShownUpgradeLevel(s.multiplier));
}

// Works on a local copy, so `out` is untouched on failure. "3:LY:42:2:1" gives level 3 and seed
// 42, with power 1 and multiplier 0 as table indexes. The zone is merely checked for being
// present; whether the level's meter has it is not known here.
bool ParseFlightId(std::string_view id, FlightSpec& out, std::string& error) {
  const std::vector<std::string_view> parts = Split(id, ':');
  FlightSpec flight;
  bool ok = (parts.size() == 3 || parts.size() == 5) && ParseNumber(parts[0], flight.level) && flight.level >= 1 &&
            !parts[1].empty() && ParseNumber(parts[2], flight.seed);
  if (ok && parts.size() == 5) {
    // Checked while still counting from 1, so a level of 0 is refused rather than becoming index
    // -1.
    ok = ParseNumber(parts[3], flight.power) && flight.power >= 1 && ParseNumber(parts[4], flight.multiplier) &&
         flight.multiplier >= 1;
    flight.power -= 1;
    flight.multiplier -= 1;
  }
  if (!ok) {
    error = fmt::format(
        "'{}' is not a flight id: give LEVEL:ZONE:SEED or LEVEL:ZONE:SEED:POWER:MULTIPLIER (upgrade levels from 1), "
        "such as 1:G:17:1:1",
        id);
    return false;
  }
  flight.zone = parts[1];
  out = flight;
  return true;
}

// The fields are told apart by position alone, so a change here needs the same change in
// DecodeResult. An empty zone is written as "-" and read back as empty.
std::string EncodeResult(const FlightResult& r) {
  if (!r.ok) {
    std::string why = r.failure;
    for (char& c : why)
      if (c == '\n' || c == '\t') c = ' ';
    return "fail\t" + why;
  }
  return fmt::format("ok\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}", r.zone.empty() ? "-" : r.zone, r.kickMultiplier,
                     r.distance, r.progression, r.score, r.hits, r.balloons, r.trajectory, r.errors, "end");
}

bool DecodeResult(std::string_view line, FlightResult& out) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  const std::vector<std::string_view> f = Split(line, '\t');
  FlightResult r;
  if (f.size() == 2 && f[0] == "fail") {
    r.failure = f[1];
    out = r;
    return true;
  }
  // The closing "end" shows that the line arrived whole; without it, a line cut inside its last
  // number could still look valid.
  if (f.size() != 11 || f[0] != "ok" || f[10] != "end") return false;
  r.ok = true;
  r.zone = f[1] == "-" ? "" : std::string(f[1]);
  if (!ParseNumber(f[2], r.kickMultiplier) || !ParseNumber(f[3], r.distance) || !ParseNumber(f[4], r.progression) ||
      !ParseNumber(f[5], r.score) || !ParseNumber(f[6], r.hits) || !ParseNumber(f[7], r.balloons) ||
      !ParseNumber(f[8], r.trajectory) || !ParseNumber(f[9], r.errors))
    return false;
  // Assigned once all fields have parsed, so a bad line leaves `out` alone.
  out = r;
  return true;
}

namespace {
// Points the level list at `level`; "" when done, else what is wrong.
std::string SelectLevel(LevelsManager* levels, int level) {
  if (!levels || levels->levels().empty()) return "the content has no level list (LevelsManager)";
  // The test for below 1 comes first, because a negative level cast to size_t would turn into a
  // huge number.
  if (level < 1 || static_cast<size_t>(level) > levels->levels().size())
    return fmt::format("there is no level {}: the content has {}", level, levels->levels().size());
  if (!levels->currentLevelVariable()) return "the level list has no current-level variable (_currentLevel)";
  // The variable counts from 0: level 3 is stored as 2.
  levels->currentLevelVariable()->SetValue(level - 1);
  return "";
}
}  // namespace

bool LevelZones(SimulateGame& game, int level, std::vector<std::string>& zones, std::string& error) {
  error = SelectLevel(game.levels(), level);
  if (!error.empty() || !game.Start(error)) return false;
  engine::Runtime& rt = game.runtime();
  // 600 frames of 1/60 s are the 10 s named in the message below. The loop ends as soon as the
  // level is there, which may be before a single frame has run.
  for (int frame = 0; frame < 600 && !game.levels()->currentLevelGO(); ++frame) rt.Frame(kSimulateFrameStep);
  engine::GameObject* instance = game.levels()->currentLevelGO();
  PowerMeter* meter = instance ? instance->GetComponentInChildren<PowerMeter>(true) : nullptr;
  if (!meter) {
    error = instance ? fmt::format("level {} has no power meter", level)
                     : fmt::format("level {} was not spawned within 10 s of game start", level);
    return false;
  }
  zones.clear();
  // A meter may list a zone on both sides of its swing; it is one zone to aim at.
  for (const PowerLevels& z : meter->powerLevels())
    if (std::find(zones.begin(), zones.end(), z.level) == zones.end()) zones.push_back(z.level);
  return true;
}

// Keeps a reference to the game, and the hit list by pointer, so both must outlive the run; the
// flight itself is copied.
FlightRun::FlightRun(SimulateGame& game, const FlightSpec& flight, std::vector<FlightHit>* hits)
    : _game(game), _flight(flight), _hits(hits) {}

// Defined here and not in the header, where FlightWatch and Pilot are just declared and unique_ptr
// could not delete them.
FlightRun::~FlightRun() = default;

// The order matters: level and upgrades first, then the start, then the seed, then watch and
// pilot. The pilot is created last, and Step and done() take its absence to mean that the flight
// has not begun.
bool FlightRun::Begin() {
  LevelsManager* levels = _game.levels();
  if (std::string fault = SelectLevel(levels, _flight.level); !fault.empty()) return Fail(fault);
  const ov_thudder::Level& level = levels->levels()[static_cast<size_t>(_flight.level - 1)];
  for (auto [system, index, what] :
       {std::tuple{level.powerUpgrades, _flight.power, "kick-power"},
        std::tuple{level.scoreMultiplierUpgrades, _flight.multiplier, "score-multiplier"}}) {
    if (!system) {
      // A level without this upgrade can be played at index 0, the first level; a higher one
      // cannot be honoured, so it fails instead of being ignored.
      if (index != 0)
        return Fail(fmt::format("level {} has no {} upgrade to set to level {}", _flight.level, what,
                                ShownUpgradeLevel(index)));
      continue;
    }
    // With five levels the index runs from 0 to 4, shown to the reader as 1 to 5.
    if (index < 0 || index >= system->LevelCount())
      return Fail(fmt::format("level {}'s {} upgrade '{}' has no level {}", _flight.level, what, system->name(),
                              ShownUpgradeLevel(index)));
    system->SetCurrentLevelIndex(index);
  }

  // Marks the log before the start, so errors logged by the boot count towards the flight and
  // those from loading the content do not.
  _logged = _game.log().entries().size();
  if (std::string why; !_game.Start(why)) return Fail(why);
  // After the start, so that whatever the boot draws does not change the flight a seed stands for.
  engine::Random::InitState(_flight.seed);
  _watch = std::make_unique<FlightWatch>(*levels, _hits);
  _pilot = std::make_unique<Pilot>(PilotOptions{_flight.seed, _flight.zone, 1});
  return true;
}

// The bones are hashed straight after the frame, before the pilot gets to act. The pilot is told
// the step the frame really took, which it may have shortened itself.
bool FlightRun::Step() {
  if (!_pilot || done()) return false;
  engine::Runtime& rt = _game.runtime();
  const double step = _pilot->FrameStep(kSimulateFrameStep);
  rt.Frame(step);
  _watch->AfterFrame();
  _pilot->Step(rt, step);
  ++_frames;
  return true;
}

// Also true before a successful Begin, so a loop over Step ends at once instead of running without
// a pilot.
bool FlightRun::done() const {
  return !_pilot || !_pilot->reports().empty() || _pilot->failed() || _frames >= kMaxFrames;
}

// The causes are tried from the earliest on: a failed Begin, no Begin, the pilot giving up, and
// last the frame limit. It changes nothing, so it can be called again.
FlightResult FlightRun::Result() const {
  if (!_result.failure.empty()) return _result;
  if (!_pilot) return Failed("the flight has not begun");
  if (_pilot->failed()) return Failed(_pilot->failure());
  if (_pilot->reports().empty()) return Failed(fmt::format("the level did not end within {} frames", kMaxFrames));

  const LevelReport& report = _pilot->reports().front();
  FlightResult r;
  r.ok = true;
  r.zone = report.zone;
  r.kickMultiplier = report.multiplier;
  r.distance = report.distance;
  r.progression = report.progression;
  r.score = report.score;
  r.hits = _watch->hits();
  r.balloons = _watch->balloons();
  r.trajectory = _watch->trajectory();
  const auto& entries = _game.log().entries();
  for (size_t i = _logged; i < entries.size(); ++i)
    if (entries[i].level == engine::LogLevel::Error) ++r.errors;
  return r;
}

// Returns false so that Begin can record the reason and leave in one statement.
bool FlightRun::Fail(std::string why) {
  _result = Failed(std::move(why));
  return false;
}

// A Begin that fails goes through Result as well, which then returns the recorded reason.
FlightResult PlayFlight(SimulateGame& game, const FlightSpec& flight, std::vector<FlightHit>* hits,
                        const std::function<bool()>& afterFrame) {
  FlightRun run(game, flight, hits);
  if (!run.Begin()) return run.Result();
  while (run.Step())
    if (afterFrame && !afterFrame()) return Failed("the flight was left before the level ended");
  return run.Result();
}

}  // namespace thudder
