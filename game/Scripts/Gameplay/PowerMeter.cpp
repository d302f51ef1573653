/*
 * Swings a pointer back and forth until a press, then turns the angle it stopped at into a kick
 * multiplier for the waiting callback. Each finished sweep starts the opposite one through
 * StartMove, so the callback is kept in a member and handed on from sweep to sweep. StopMove ends
 * that chain, and the angle passes through WrapAngle to a zone name and through MultiplierOf to a
 * number. A content check at the end inspects the zone table.
 */
#include "game/Scripts/Gameplay/PowerMeter.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/Systems/Core/Log.h"
#include "game/Systems/Input/CustomInput.h"

void PowerMeter::StartMove(float value, engine::Delegate<float> onComplete) {
  // On a turn-round the argument is a copy of this very member, so moving it back in keeps the
  // receiver for the next sweep.
  _onComplete = std::move(onComplete);
  _rotate.Kill();
  engine::Transform* pointer = _pointer.get();
  if (!pointer) {
    Orvane::Systems::Utility::Log::Error("PowerMeter on '" + gameObject()->name() +
                                         "': _pointer is not set; the meter does not swing");
    return;
  }
  // From yaw 10 with value 85 the sweep is 10 to 95; the next call gets -85 and runs from 95 to
  // 10.
  _sweepFrom = pointer->localEulerAngles().y;
  _sweepTo = _sweepFrom + value;
  _rotate = engine::Tween::RotateLocalBy(pointer, {0, value, 0}, kSweepSeconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete([this, value] { StartMove(-value, _onComplete); });
}

void PowerMeter::StopMove() {
  if (_stopped) return;
  // Set before the callback runs, so a press raised from inside it returns at the check above.
  _stopped = true;
  _rotate.Kill();
  if (!_onComplete.IsTargetDestroyed()) _onComplete(CheckPower());  // a bully gone first kicks no more
  engine::Object::Destroy(gameObject());
}

float PowerMeter::MultiplierOf(std::string_view zone) {
  if (zone == "LR") return 4.0f;
  if (zone == "DY") return 4.3f;
  if (zone == "LY") return 4.8f;
  if (zone == "G") return 5.5f;
  return 3.5f;  // "DR", any other name, no zone
}

std::string PowerMeter::WrapAngle(float angle) const {
  // The upper end is excluded so that touching zones share no angle: with 0-30 and 30-60, yaw 30
  // belongs to the second. Where zones overlap, the earlier entry wins.
  for (const PowerLevels& zone : _powerLevels)
    if (zone.range.x <= angle && angle < zone.range.y) return zone.level;
  return {};
}

float PowerMeter::CheckPower() const {
  const engine::Transform* pointer = _pointer.get();
  return MultiplierOf(pointer ? WrapAngle(pointer->localEulerAngles().y) : std::string());
}

void PowerMeter::OnEnable() {
  if (_tamselInputSystem) _subscriptions.Add<&PowerMeter::StopMove>(_tamselInputSystem->onPointerDown, this);
}

void PowerMeter::OnDisable() { _subscriptions.Clear(); }

// The tween's completion callback holds a raw `this`, so the tween must not outlive the component.
void PowerMeter::OnDestroy() { _rotate.Kill(); }

void PowerMeter::VisitFields(engine::FieldVisitor& v) {
  v.Field("_pointer", _pointer);
  v.Field("_tamselInputSystem", _tamselInputSystem);
  v.Field("_powerLevels", _powerLevels);
}

ENGINE_REGISTER_TYPE(PowerMeter)

namespace {
std::string Degrees(float d) { return fmt::format("{:g}", d); }
}  // namespace

ENGINE_REGISTER_TYPE_CHECK(PowerMeter, [](PowerMeter& m, engine::ContentCheckContext& ctx) {
  if (!m.pointer()) ctx.Fault(&m, "_pointer is not set: the meter has nothing to swing");
  if (!m.input()) ctx.Fault(&m, "_tamselInputSystem is not set: no press would ever stop the meter");
  const std::vector<PowerLevels>& zones = m.powerLevels();
  if (zones.empty()) ctx.Fault(&m, "_powerLevels is empty: every kick would take the weakest power");
  std::vector<size_t> order;
  for (size_t i = 0; i < zones.size(); ++i) {
    const engine::Vector2 r = zones[i].range;
    const std::string where = "_powerLevels[" + std::to_string(i) + "]";
    // Written as a negation so that a NaN bound, for which every comparison is false, is reported
    // here too. Only ranges that pass both tests enter `order`.
    if (!(r.x < r.y))
      ctx.Fault(&m, where + ".range is empty: x must be below y");
    else if (r.x < 0 || r.y > 360)
      ctx.Fault(&m,
                where + ".range " + Degrees(r.x) + "-" + Degrees(r.y) + " leaves the 0-360 form of the pointer's yaw");
    else
      order.push_back(i);
  }
  // Zones laid side by side: a swing across an uncovered angle would take the weakest power.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return zones[a].range.x < zones[b].range.x; });
  // Compares neighbours in order of their lower ends: 0-30 followed by 30-60 passes, while 0-30
  // followed by 40-60 reports 30-40.
  for (size_t k = 1; k < order.size(); ++k) {
    const PowerLevels& before = zones[order[k - 1]];
    const PowerLevels& after = zones[order[k]];
    if (after.range.x > before.range.y)
      ctx.Fault(&m, "_powerLevels: no zone covers " + Degrees(before.range.y) + "-" + Degrees(after.range.x) +
                        " between \"" + before.level + "\" and \"" + after.level + "\"");
  }
})
