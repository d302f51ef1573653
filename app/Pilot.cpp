#include "app/Pilot.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/NamedValues.h"
#include "app/PilotMeter.h"
#include "app/PilotSceneLookup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Gameplay/FloatUpgradeReference.h"
#include "game/Scripts/Gameplay/LevelsManager.h"
#include "game/Scripts/Gameplay/PowerMeter.h"
#include "game/Scripts/Gameplay/UpgradeSystem.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Input/InputArea.h"
#include "game/Systems/UI/UIState.h"
#include "game/Systems/UI/UISystem.h"

namespace thudder {

using Orvane::Systems::Core::ReactiveVariables::FloatVariable;
using Orvane::Systems::Core::ReactiveVariables::IntVariable;
using Orvane::Thudder::Scripts::Events::EventManager;
using Orvane::Thudder::Scripts::Events::FloatUpgradeReference;

namespace {

// How long a person takes to react once a button can be pressed (real seconds).
constexpr double kReaction = 0.4;
// Between two purchases on the upgrades screen.
constexpr double kBetweenPurchases = 0.25;
// The pointer's swing takes 3.2 s; the drawn tap moment covers one whole swing after a first look.
constexpr double kFirstLook = 0.5;
constexpr double kSwingPeriod = 3.2;
// Two moments closer than this (real seconds) are one.
constexpr double kSameMoment = 1e-6;
// A drawn tap angle keeps this far (degrees) inside its zone, so the rounding of the pointer's
// turn never carries it across the zone's edge.
constexpr float kZoneMargin = 0.01f;
// A kick tap that brought no kick within this time is given again.
constexpr double kKickRetry = 2.0;
// A level that has not ended after this much real time of flight is reported as stuck.
constexpr double kLongestFlight = 180.0;
// A screen the pilot waits on that never offers its button.
constexpr double kLongestWait = 60.0;
// A game with a level list but no level instance this long could build none of its levels.
constexpr double kLongestWithoutLevel = 0.5;

// True when a tap at the object's centre would land on it (or on a child of it).
bool Hittable(const engine::GameObject& g) {
  engine::Graphic* hit = engine::EventSystem::Get().Raycast(CentreOf(g));
  return hit && (hit->gameObject() == &g || hit->transform()->IsChildOf(g.transform()));
}

// The upgrade panels the pilot may buy from, with the references they show.
struct Shelf {
  const char* panel;
  const char* reference;
};
constexpr Shelf kShelves[] = {{"PowerUpgrade", "PowerUpgradeRef"}, {"MultiplierUpgrade", "ScoreMultiplierUpgradeRef"}};

// A component counts while it is active and enabled; an asset while it lives.
bool Usable(const engine::Object* o) {
  if (auto* b = dynamic_cast<const engine::Behaviour*>(o)) return b->isActiveAndEnabled();
  if (auto* c = dynamic_cast<const engine::Component*>(o)) return c->gameObject()->activeInHierarchy();
  return o != nullptr;
}

}  // namespace

std::string FormatReport(const LevelReport& r) {
  return fmt::format(
      "level {}  zone {}  x{:g}  distance {} m  progression {:.2f}  score {}  currency {}  power {}  multiplier {}  "
      "flight {:.1f} s",
      r.level, r.zone.empty() ? "-" : r.zone, r.multiplier, r.distance, r.progression, r.score, r.currency,
      r.powerLevel, r.multiplierLevel, r.flightSeconds);
}

Pilot::Pilot(PilotOptions options) : _options(std::move(options)), _random(_options.seed) {
  EventManager::AddListener<Thudder_Event, &Pilot::OnKick>(this);
  EventManager::AddListener<LevelEnded_Event, &Pilot::OnLevelEnded>(this);
}

Pilot::~Pilot() {
  EventManager::RemoveListener<Thudder_Event, &Pilot::OnKick>(this);
  EventManager::RemoveListener<LevelEnded_Event, &Pilot::OnLevelEnded>(this);
}

template <class T, class Find>
T* Pilot::Cached(const char* key, Find find) {
  auto it = std::find_if(_found.begin(), _found.end(), [key](const Found& f) { return f.key == key; });
  if (it != _found.end())
    if (T* kept = dynamic_cast<T*>(it->object.get()); kept && Usable(kept)) return kept;
  T* found = find();
  if (!found) return nullptr;
  if (it != _found.end())
    it->object = found;
  else
    _found.push_back({key, found});
  return found;
}

template <class T>
T* Pilot::FindAsset(engine::Runtime& rt, const char* name) {
  return Cached<T>(name, [&] { return rt.FindAsset<T>(name); });
}

bool Pilot::IsState(engine::Runtime& rt, const char* name) {
  auto* ui = FindAsset<Orvane::Systems::UI::UISystem>(rt, "UISystem");
  return ui && ui->CurrentState && ui->CurrentState->name() == name;
}

engine::Button* Pilot::FindButton(engine::Runtime& rt, const char* objectName) {
  return Cached<engine::Button>(objectName, [&]() -> engine::Button* {
    engine::GameObject* g = FindActive(rt, objectName);
    return g ? g->GetComponentInChildren<engine::Button>() : nullptr;
  });
}

int32_t Pilot::IntValue(engine::Runtime& rt, const char* name) {
  auto* v = FindAsset<IntVariable>(rt, name);
  return v ? v->Value() : 0;
}

float Pilot::FloatValue(engine::Runtime& rt, const char* name) {
  auto* v = FindAsset<FloatVariable>(rt, name);
  return v ? v->Value() : 0.0f;
}

UpgradeSystem<float>* Pilot::Upgrade(engine::Runtime& rt, const char* referenceName) {
  auto* ref = FindAsset<FloatUpgradeReference>(rt, referenceName);
  return ref ? ref->thisRef() : nullptr;
}

void Pilot::OnKick(const Thudder_Event& e) {
  _kicked = true;
  _kickDirection = e.direction;
}

// The report is read at the next Step, once every listener of the event has run (the
// currency takes the score in one of them).
void Pilot::OnLevelEnded(const LevelEnded_Event&) { _ended = true; }

void Pilot::Enter(Phase p) {
  _phase = p;
  _inPhase = 0;
  _ready = 0;
  _unsold = 0;
  _currencyAtTap = -1;
}

void Pilot::Fail(std::string why) {
  _failure = std::move(why);
  Enter(Phase::Failed);
}

bool Pilot::TapWhenReady(engine::Button* button, double realStep) {
  if (!button || !button->IsInteractable() || !Hittable(*button->gameObject())) {
    _ready = 0;
    return false;
  }
  _ready += realStep;
  if (_ready < kReaction) return false;
  engine::EventSystem::Get().TapButton(*button);
  _ready = 0;
  return true;
}

double Pilot::FrameStep(double usual) {
  _exactSteps = true;
  _usualStep = usual;
  return _phase == Phase::Kick && _untilTap > 0 && _untilTap < usual ? _untilTap : usual;
}

bool Pilot::AimedIntervals(std::vector<MeterZone>& out) {
  out.clear();
  const float low = std::min(_meter.sweepFrom(), _meter.sweepTo());
  const float high = std::max(_meter.sweepFrom(), _meter.sweepTo());
  size_t start = 0;
  for (size_t plus = 0; plus != std::string::npos; start = plus + 1) {
    plus = _options.zone.find('+', start);
    const std::string name = _options.zone.substr(start, plus == std::string::npos ? plus : plus - start);
    bool found = false;
    for (const MeterZone& z : _meter.zones()) {
      if (!EqualsIgnoringCase(z.name, name)) continue;
      found = true;
      const float from = std::max(z.from, low) + kZoneMargin, to = std::min(z.to, high) - kZoneMargin;
      if (from < to) out.push_back({z.name, from, to});
    }
    if (!found) {
      // A meter lists most zones on both sides of its swing; each is named once.
      std::vector<std::string> names;
      for (const MeterZone& z : _meter.zones())
        if (std::find(names.begin(), names.end(), z.name) == names.end()) names.push_back(z.name);
      Fail(fmt::format("the power meter has no zone \"{}\" (its zones: {})", name,
                       names.empty() ? "none" : JoinNames(names)));
      return false;
    }
  }
  if (out.empty()) {
    Fail(fmt::format("the pointer never reaches the zone \"{}\" (it sweeps {:g} to {:g})", _options.zone, low, high));
    return false;
  }
  return true;
}

bool Pilot::UntilTarget(double& seconds) const {
  const float from = _meter.sweepFrom(), to = _meter.sweepTo(), yaw = _meter.yaw();
  const double speed = std::abs(to - from) / PowerMeter::kSweepSeconds;  // degrees per game second
  const float scale = engine::Time::timeScale();
  if (speed <= 0 || scale <= 0) return false;
  // Ahead on this sweep, or reached on the way back.
  const bool ahead = (_targetYaw - yaw) * (to - from) >= 0;
  const double along = ahead ? std::abs(_targetYaw - yaw) : std::abs(to - yaw) + std::abs(to - _targetYaw);
  seconds = along / speed / scale;
  return true;
}

bool Pilot::TapKickWhenReady(engine::Runtime& rt, double realStep) {
  const bool aimed = std::exchange(_aimed, false);
  _untilTap = -1;
  InputArea* area = Cached<InputArea>("InputArea", [&] { return rt.FindFirstObjectOfType<InputArea>(); });
  if (!area || !IsState(rt, "Gameplay") || !Hittable(*area->gameObject())) return false;
  _ready += realStep;
  // The drawn moment also holds when aiming at a zone: it picks the swing on which the tap
  // lands, so different seeds kick at different moments.
  if (const double wait = kFirstLook + _tapAfter - _ready; wait > kSameMoment) {
    _untilTap = wait;
    return false;
  }
  PilotMeter& meter = _meter;
  const bool hasMeter = meter.Read(rt);
  if (!_options.zone.empty()) {
    if (!hasMeter) return false;
    std::vector<MeterZone> intervals;
    if (!AimedIntervals(intervals)) return false;
    if (!_hasTarget) {
      float width = 0;
      for (const MeterZone& z : intervals) width += z.to - z.from;
      float point = static_cast<float>(_tapPoint) * width;
      _targetYaw = intervals.back().to;
      for (const MeterZone& z : intervals) {
        if (point < z.to - z.from) {
          _targetYaw = z.from + point;
          break;
        }
        point -= z.to - z.from;
      }
      _hasTarget = true;
    }
    if (_exactSteps) {
      // The frame before was cut to end where the pointer reaches the target: tap now.
      double until = 0;
      if (!aimed) {
        if (!UntilTarget(until)) return false;
        if (until > kSameMoment) {
          _untilTap = until;
          _aimed = until < _usualStep;
          return false;
        }
      }
    } else {
      // Aim at the middle half of the zone interval that holds the target: the press lands at
      // the next frame, when the pointer has moved on by up to one frame's turn.
      const auto holder = std::find_if(intervals.begin(), intervals.end(),
                                       [&](const MeterZone& z) { return z.from <= _targetYaw && _targetYaw <= z.to; });
      const MeterZone& z = holder != intervals.end() ? *holder : intervals.front();
      const float quarter = (z.to - z.from) / 4;
      if (meter.yaw() < z.from + quarter || meter.yaw() >= z.to - quarter) return false;
    }
  }
  _tapZone = hasMeter ? meter.ZoneAt(meter.yaw()) : "";
  engine::EventSystem::Get().Tap(CentreOf(*area->gameObject()));
  return true;
}

// One purchase per call while some shown upgrade is affordable; false when nothing is left
// to buy.
bool Pilot::Shop(engine::Runtime& rt, double realStep) {
  const int32_t currency = IntValue(rt, "Currency");
  const Shelf* cheapest = nullptr;
  int32_t best = 0;
  for (const Shelf& shelf : kShelves) {
    UpgradeSystem<float>* system = Upgrade(rt, shelf.reference);
    if (!system || system->MaxLevelReached()) continue;
    const int32_t price = system->NextLevelPrice();
    if (price > currency || !FindButton(rt, shelf.panel)) continue;
    if (!cheapest || price < best) cheapest = &shelf, best = price;
  }
  if (!cheapest) return false;
  // A person stops tapping a card that takes the tap but sells nothing.
  if (_inPhase > kLongestWait || _unsold > 3) {
    Fail(fmt::format("the upgrade panel '{}' does not sell its level for {} with {} to spend", cheapest->panel, best,
                     currency));
    return true;
  }
  if (_inPhase >= kBetweenPurchases && TapWhenReady(FindButton(rt, cheapest->panel), realStep)) {
    _unsold = currency == _currencyAtTap ? _unsold + 1 : 0;
    _currencyAtTap = currency;
    _inPhase = 0;
  }
  return true;
}

LevelReport Pilot::Report(engine::Runtime& rt) {
  LevelReport r;
  r.level = IntValue(rt, "CurrentLevel") + 1;
  r.zone = _tapZone;
  const engine::Vector3 base = PilotMeter::KickBase(rt);
  r.multiplier = base.magnitude() > 0 ? std::round(_kickDirection.magnitude() / base.magnitude() * 100) / 100 : 0;
  r.distance = IntValue(rt, "CurrentDistance");
  r.progression = FloatValue(rt, "PlayerProgression");
  r.score = static_cast<int32_t>(std::lround(FloatValue(rt, "Score")));
  r.currency = IntValue(rt, "Currency");
  UpgradeSystem<float>* power = Upgrade(rt, "PowerUpgradeRef");
  UpgradeSystem<float>* multiplier = Upgrade(rt, "ScoreMultiplierUpgradeRef");
  r.powerLevel = power ? power->CurrentLevelIndex() + 1 : 0;
  r.multiplierLevel = multiplier ? multiplier->CurrentLevelIndex() + 1 : 0;
  return r;
}

void Pilot::Step(engine::Runtime& rt, double realStep) {
  _inPhase += realStep;
  if (_phase != Phase::Done && _phase != Phase::Failed) {
    auto* levels = FindAsset<LevelsManager>(rt, "LevelsManager");
    _withoutLevel = levels && !levels->currentLevelGO() ? _withoutLevel + realStep : 0;
    if (_withoutLevel > kLongestWithoutLevel) {
      Fail("no level of the level list can be built; the faults are named above");
      return;
    }
  }
  switch (_phase) {
    case Phase::Start:
      if ((IsState(rt, "Initial") || IsState(rt, "Upgrades")) &&
          TapWhenReady(FindButton(rt, "StartButton"), realStep)) {
        Enter(Phase::Kick);
        _tapAfter = _random.Range(0, kSwingPeriod);
        _tapPoint = _random.Range(0, 1);
        _hasTarget = false;
        _kicked = _ended = false;
        _sinceTap = -1;
        _kickWait = 0;
      } else if (_inPhase > kLongestWait) {
        Fail("the start button never became available");
      }
      return;
    case Phase::Kick:
      _kickWait += realStep;
      if (TapKickWhenReady(rt, realStep)) {
        Enter(Phase::Flight);
        _sinceTap = 0;
      } else if (_phase == Phase::Kick && _kickWait > kLongestWait) {
        Fail("the kick could not be given: no input area on the gameplay screen, or the zone never came");
      }
      return;
    case Phase::Flight:
      _sinceTap += realStep;
      if (!_kicked) _kickWait += realStep;
      if (!_kicked && _sinceTap > kKickRetry) {
        Enter(Phase::Kick);  // the tap missed: look again and tap again
        return;
      }
      if (_ended) {
        _reports.push_back(Report(rt));
        _reports.back().flightSeconds = _sinceTap;
        ++_finished;
        if (onLevel) onLevel(_reports.back());
        Enter(Phase::Continue);
      } else if (_inPhase > kLongestFlight) {
        Fail(fmt::format("level {} did not end within {} s of the kick", IntValue(rt, "CurrentLevel") + 1,
                         kLongestFlight));
      }
      return;
    case Phase::Continue:
      if (IsState(rt, "Finish") && TapWhenReady(FindButton(rt, "ContinueButton"), realStep))
        Enter(Phase::Shop);
      else if (_inPhase > kLongestWait)
        Fail("the continue button never became available");
      return;
    case Phase::Shop:
      if (!IsState(rt, "Upgrades")) {
        if (_inPhase > kLongestWait) Fail("the upgrades screen never opened");
        return;
      }
      if (Shop(rt, realStep)) return;
      if (_options.levels > 0 && _finished >= _options.levels)
        Enter(Phase::Done);
      else
        Enter(Phase::Start);
      return;
    case Phase::Done:
    case Phase::Failed:
      return;
  }
}

}  // namespace thudder
