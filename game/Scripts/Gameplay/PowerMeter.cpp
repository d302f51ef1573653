#include "game/Scripts/Gameplay/PowerMeter.h"

#include "engine/core/GameObject.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/Systems/Core/Log.h"
#include "game/Systems/Input/CustomInput.h"

void PowerMeter::StartMove(float value, engine::Delegate<float> onComplete) {
  _onComplete = std::move(onComplete);
  _rotate.Kill();
  engine::Transform* pointer = _pointer.get();
  if (!pointer) {
    Orvane::Systems::Utility::Log::Error("PowerMeter on '" + gameObject()->name() +
                                         "': _pointer is not set; the meter does not swing");
    return;
  }
  _rotate = engine::Tween::RotateLocalBy(pointer, {0, value, 0}, kSweepSeconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete([this, value] { StartMove(-value, _onComplete); });
}

void PowerMeter::StopMove() {
  if (_stopped) return;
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
  for (const PowerLevels& zone : _powerLevels)
    if (zone.range.x <= angle && angle < zone.range.y) return zone.level;
  return {};
}

float PowerMeter::CheckPower() const {
  const engine::Transform* pointer = _pointer.get();
  return MultiplierOf(pointer ? WrapAngle(pointer->localEulerAngles().y) : std::string());
}

void PowerMeter::OnEnable() {
  if (_tamselInputSystem) _tamselInputSystem->onPointerDown.Add<&PowerMeter::StopMove>(this);
}

void PowerMeter::OnDisable() {
  if (_tamselInputSystem) _tamselInputSystem->onPointerDown.Remove<&PowerMeter::StopMove>(this);
}

void PowerMeter::OnDestroy() { _rotate.Kill(); }

void PowerMeter::VisitFields(engine::FieldVisitor& v) {
  v.Field("_pointer", _pointer);
  v.Field("_tamselInputSystem", _tamselInputSystem);
  v.Field("_powerLevels", _powerLevels);
}

ENGINE_REGISTER_TYPE(PowerMeter)

ENGINE_REGISTER_TYPE_CHECK(PowerMeter, [](PowerMeter& m, engine::ContentCheckContext& ctx) {
  if (!m.pointer()) ctx.Fault(&m, "_pointer is not set: the meter has nothing to swing");
  if (!m.input()) ctx.Fault(&m, "_tamselInputSystem is not set: no press would ever stop the meter");
  for (size_t i = 0; i < m.powerLevels().size(); ++i) {
    const PowerLevels& z = m.powerLevels()[i];
    if (!(z.range.x < z.range.y))
      ctx.Fault(&m, "_powerLevels[" + std::to_string(i) + "].range is empty: x must be below y");
  }
})
