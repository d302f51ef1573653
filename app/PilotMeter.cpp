#include "app/PilotMeter.h"

#include "engine/core/Runtime.h"

namespace thudder {

bool PilotMeter::Read(engine::Runtime&) {
  _zones.clear();
  return false;
}

const MeterZone* PilotMeter::FindZone(const std::string& name) const {
  for (const MeterZone& z : _zones)
    if (z.name == name) return &z;
  return nullptr;
}

std::string PilotMeter::ZoneAt(float yaw) const {
  for (const MeterZone& z : _zones)
    if (z.from <= yaw && yaw < z.to) return z.name;
  return "";
}

engine::Vector3 PilotMeter::KickBase(engine::Runtime&) { return {}; }

}  // namespace thudder
