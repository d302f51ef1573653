#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/PilotMeter.h"
#include "app/PilotRandom.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Button;
class GameObject;
class Runtime;
}  // namespace engine
class LevelEnded_Event;
template <class T>
class UpgradeSystem;
class Thudder_Event;

namespace thudder {

// What the pilot saw of one finished level.
struct LevelReport {
  int level = 0;                // counting from 1, the level that was played
  std::string zone;             // the meter zone under the pointer at the tap ("" outside every zone)
  float multiplier = 0;         // the kick's power multiplier
  int32_t distance = 0;         // whole units, as the flag shows it
  float progression = 0;        // fraction of the level length
  int32_t score = 0;            // the level's score
  int32_t currency = 0;         // after the score was added
  int32_t powerLevel = 0;       // kick-power upgrade level, counting from 1
  int32_t multiplierLevel = 0;  // score-multiplier upgrade level, counting from 1
  double flightSeconds = 0;     // real time from the kick tap to the level's end
};

// "level 2  zone G  x5.5  distance 137 m  progression 0.91  score 240  currency 540  power 2  multiplier 1  flight 12.4 s"
std::string FormatReport(const LevelReport& r);

struct PilotOptions {
  uint64_t seed = 1;
  // Empty: tap at a moment drawn from the seed. A zone name, or several joined by '+' ("LY+G"):
  // after that drawn moment, tap at a moment drawn uniformly from the time the pointer spends
  // in those zones (see Pilot::FrameStep).
  std::string zone;
  int levels = 3;  // stop after this many finished levels (0: never)
};

// Plays the game headless as a person would, only through the game's inputs: taps the start
// button, taps the input area while the power pointer swings, taps continue, buys upgrades
// on the upgrades screen by tapping their panels while it can pay, level after level. Taps
// go through the event system's hit testing, so a covered or hidden button is not pressed;
// the pilot waits until the button can be hit, then a short reaction time.
//
// Its tap moments come from its own random stream, so the game's draws do not depend on the
// pilot. Call Step after every frame; it queues the input the next frame delivers.
//
// It finds what it taps by the content's names: the UI states "Initial", "Gameplay",
// "Finish" and "Upgrades" of the asset "UISystem", the buttons under "StartButton",
// "ContinueButton", "PowerUpgrade" and "MultiplierUpgrade", the input area, and the
// variables and references named in Pilot.cpp.
class Pilot {
 public:
  explicit Pilot(PilotOptions options);
  ~Pilot();
  Pilot(const Pilot&) = delete;
  Pilot& operator=(const Pilot&) = delete;

  // Looks at the game after a frame of `realStep` seconds and queues the next input.
  void Step(engine::Runtime& runtime, double realStep);

  // The length to give the next frame: `usual`, or less when the pilot's tap moment falls
  // inside it, so that the tap lands at that moment exactly. A driver that asks before every
  // frame (and passes the same step to Step) gets its kick taps at the drawn moments, uniform
  // over the time the pointer spends in the aimed zones; one that does not gets them at the
  // first frame after the drawn moment with the pointer in the middle half of an aimed zone.
  double FrameStep(double usual);

  // The requested levels are played, their results seen and the shopping after the last
  // one is done.
  bool done() const { return _phase == Phase::Done; }
  // Something went wrong (a level that never ends, a zone that is not on the meter, no level
  // that can be built);
  // `failure()` says what.
  bool failed() const { return _phase == Phase::Failed; }
  const std::string& failure() const { return _failure; }
  const std::vector<LevelReport>& reports() const { return _reports; }

  // Called with every finished level's report.
  std::function<void(const LevelReport&)> onLevel;

 private:
  enum class Phase { Start, Kick, Flight, Continue, Shop, Done, Failed };

  void OnKick(const Thudder_Event& e);
  void OnLevelEnded(const LevelEnded_Event& e);
  void Enter(Phase p);
  void Fail(std::string why);
  // Taps the button once it has been hittable for the reaction time; true when tapped.
  bool TapWhenReady(engine::Button* button, double realStep);
  bool TapKickWhenReady(engine::Runtime& runtime, double realStep);
  // The aimed zones' angle intervals on the meter, clipped to the pointer's reach; false
  // (and failed) when the meter has none of them.
  bool AimedIntervals(std::vector<MeterZone>& out);
  // Real seconds until the pointer reaches `_targetYaw`, sweeping on; false when it does not
  // move.
  bool UntilTarget(double& seconds) const;
  bool Shop(engine::Runtime& runtime, double realStep);
  LevelReport Report(engine::Runtime& runtime);

  // What the pilot looks up, by name or type, is kept between frames and looked up again only
  // once it is destroyed or switched off (one not found is looked for at every ask).
  template <class T, class Find>
  T* Cached(const char* key, Find find);
  template <class T>
  T* FindAsset(engine::Runtime& runtime, const char* name);
  bool IsState(engine::Runtime& runtime, const char* name);
  // The button on or under the first active object of that name.
  engine::Button* FindButton(engine::Runtime& runtime, const char* objectName);
  int32_t IntValue(engine::Runtime& runtime, const char* name);
  float FloatValue(engine::Runtime& runtime, const char* name);
  UpgradeSystem<float>* Upgrade(engine::Runtime& runtime, const char* referenceName);

  struct Found {
    std::string key;
    engine::Handle<engine::Object> object;
  };
  std::vector<Found> _found;
  PilotMeter _meter;

  PilotOptions _options;
  PilotRandom _random;
  Phase _phase = Phase::Start;
  double _inPhase = 0;   // real seconds in the present phase
  double _ready = 0;     // real seconds the awaited button has been hittable
  double _tapAfter = 0;  // the drawn tap moment, real seconds into the gameplay screen
  double _tapPoint = 0;  // where in the aimed zones' time the tap lands, drawn in [0, 1)
  float _targetYaw = 0;  // the pointer's yaw at that point
  bool _hasTarget = false;
  bool _exactSteps = false;  // the driver asks FrameStep before every frame
  double _usualStep = 0;
  double _untilTap = -1;     // real seconds from the end of the last frame to the tap, -1 when not known
  bool _aimed = false;       // the last frame was shortened to end at the tap moment
  double _sinceTap = -1;     // real seconds since the kick tap, -1 before it
  double _kickWait = 0;      // real seconds since the start tap without a kick, over every retry
  double _withoutLevel = 0;  // real seconds with a level list and no level instance
  bool _kicked = false;
  bool _ended = false;
  engine::Vector3 _kickDirection;
  std::string _tapZone;
  int _finished = 0;
  int _unsold = 0;  // purchase taps in a row that left the currency as it was
  int32_t _currencyAtTap = -1;
  std::vector<LevelReport> _reports;
  std::string _failure;
};

}  // namespace thudder
