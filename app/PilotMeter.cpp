/*
 * Finds the scene's power meter and copies its pointer yaw, sweep limits and zones, so later
 * lookups work on that copy and not on the live meter. Read has to succeed first: it empties the
 * zones before looking, so after a failed read no zone is found, while the yaw and sweep keep
 * their last values. KickBase stands apart and searches the scene on each call.
 */
#include "app/PilotMeter.h"

#include "app/NamedValues.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/Scripts/Gameplay/BullyKick.h"
#include "game/Scripts/Gameplay/PowerMeter.h"

namespace thudder {

bool PilotMeter::Read(engine::Runtime& runtime) {
  _zones.clear();
  if (!_meter || !_meter->isActiveAndEnabled()) _meter = runtime.FindFirstObjectOfType<PowerMeter>();
  PowerMeter* meter = _meter.get();
  if (!meter || meter->stopped() || !meter->pointer()) return false;
  _yaw = meter->pointer()->localEulerAngles().y;
  _sweepFrom = meter->sweepFrom();
  _sweepTo = meter->sweepTo();
  for (const PowerLevels& z : meter->powerLevels()) _zones.push_back({z.level, z.range.x, z.range.y});
  return true;
}

const MeterZone* PilotMeter::FindZone(const std::string& name) const {
  for (const MeterZone& z : _zones)
    if (EqualsIgnoringCase(z.name, name)) return &z;
  return nullptr;
}

std::string PilotMeter::ZoneAt(float yaw) const {
  for (const MeterZone& z : _zones)
    if (z.from <= yaw && yaw < z.to) return z.name;
  return "";
}

engine::Vector3 PilotMeter::KickBase(engine::Runtime& runtime) {
  auto* bully = runtime.FindFirstObjectOfType<BullyKick>();
  return bully ? bully->direction() : engine::Vector3{};
}

}  // namespace thudder
