#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace thudder {

class FlightWatch;
class Pilot;
class SimulateGame;

// The window's frame step: simulated games play frame by frame as on screen, but for the frame
// before a kick tap, which the pilot shortens so that the tap lands at its drawn moment.
constexpr double kSimulateFrameStep = 1.0 / 60.0;

// What decides one simulated flight, besides the content and the build: the level, the zone
// the pilot aims at, the seed of the game's random source and of the pilot's tap moment, and
// the two upgrade levels. The same choice on the same content and build plays the same flight,
// bit for bit.
//
// Upgrade levels are held as the upgrade table's index (from 0), and read and shown counting
// from 1, as the game's upgrade cards show them ("Lv 1"): ShownUpgradeLevel.
struct FlightSpec {
  int level = 1;     // counting from 1
  std::string zone;  // a zone of the level's power meter
  uint64_t seed = 1;
  int32_t power = 0;       // kick-power upgrade level, the table's index
  int32_t multiplier = 0;  // score-multiplier upgrade level, the table's index

  bool operator==(const FlightSpec&) const = default;
};

constexpr int32_t ShownUpgradeLevel(int32_t index) { return index + 1; }

// "LEVEL:ZONE:SEED:POWER:MULTIPLIER" with the upgrade levels as shown, such as "1:G:17:1:1".
std::string FlightId(const FlightSpec& flight);
// Reads an id as FlightId writes it; POWER and MULTIPLIER may be left out (1, the first
// level). False with `error` set when it is not one.
bool ParseFlightId(std::string_view id, FlightSpec& out, std::string& error);

// One obstacle hit of a flight, seconds of game time after the kick.
struct FlightHit {
  double time = 0;
  std::string obstacle;  // the obstacle's object name ("" when it could not be told)
};

struct FlightResult {
  bool ok = false;
  std::string failure;  // why the flight could not be played, when not ok
  std::string zone;     // the zone under the pointer at the tap
  float kickMultiplier = 0;
  int32_t distance = 0;   // whole units, as the flag shows it
  float progression = 0;  // fraction of the level's length
  int32_t score = 0;
  int32_t hits = 0;         // obstacle hits
  int32_t balloons = 0;     // balloons popped
  uint64_t trajectory = 0;  // a hash of the body's bone positions after every frame of the flight
  int32_t errors = 0;       // error lines the game logged during the flight

  bool advanced() const { return ok && progression >= 0.95f; }
  bool operator==(const FlightResult&) const = default;
};

// One line, exact for every field (floats in shortest round-trip form), for a worker process
// to hand back a result.
std::string EncodeResult(const FlightResult& r);
bool DecodeResult(std::string_view line, FlightResult& out);

// Plays one flight in `game`, which must be freshly loaded: sets the level and the upgrades,
// seeds the random source, starts the game (which spawns that level), and lets the headless
// pilot start the level, tap at the flight's zone and watch the flight until the level ends.
// `hits`, when given, receives every obstacle hit in order. `afterFrame`, when given, runs
// after every frame (a window draws there); when it returns false the flight is abandoned.
// The flight is expected to be checked against the content (level, zone and upgrade levels
// exist); a fault found anyway fails the flight with a message.
FlightResult PlayFlight(SimulateGame& game, const FlightSpec& flight, std::vector<FlightHit>* hits = nullptr,
                        const std::function<bool()>& afterFrame = {});

// PlayFlight one frame at a time, for a loop that is not ours to run (the browser's): Begin
// once, then Step for every frame until it returns false (the level ended, the pilot failed or
// gave up), then Result. A Begin that fails leaves the reason in Result.
class FlightRun {
 public:
  FlightRun(SimulateGame& game, const FlightSpec& flight, std::vector<FlightHit>* hits = nullptr);
  ~FlightRun();
  FlightRun(const FlightRun&) = delete;
  FlightRun& operator=(const FlightRun&) = delete;

  bool Begin();
  // One frame of the flight at the fixed step; false (and no frame) once it is over.
  bool Step();
  bool done() const;
  // Frames run so far.
  int64_t frames() const { return _frames; }
  FlightResult Result() const;

 private:
  bool Fail(std::string why);

  SimulateGame& _game;
  FlightSpec _flight;
  std::vector<FlightHit>* _hits;
  std::unique_ptr<FlightWatch> _watch;
  std::unique_ptr<Pilot> _pilot;
  size_t _logged = 0;
  int64_t _frames = 0;
  FlightResult _result;
};

// The zones of the level's power meter, in list order, each name once: sets the level, then
// starts and runs `game`, which must be freshly loaded, until the level is spawned. False
// with `error` set when the level or its meter cannot be found.
bool LevelZones(SimulateGame& game, int level, std::vector<std::string>& zones, std::string& error);

}  // namespace thudder
