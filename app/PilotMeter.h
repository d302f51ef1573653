#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Runtime;
}
class PowerMeter;

namespace thudder {

// What the pilot reads off the level's power meter and bully to aim and to report: the
// pointer's yaw (degrees in [0, 360), as the meter reads it), the zones in list order, and
// the kick vector of a multiplier of 1. The pointer sweeps at a constant speed from
// `sweepFrom()` to `sweepTo()`, then back.
struct MeterZone {
  std::string name;
  float from = 0;  // inclusive
  float to = 0;    // exclusive
};

class PilotMeter {
 public:
  // Reads the live meter of the level; false when the level has none (it is gone once
  // stopped). The meter found is kept while it is active.
  bool Read(engine::Runtime& runtime);

  float yaw() const { return _yaw; }
  float sweepFrom() const { return _sweepFrom; }
  float sweepTo() const { return _sweepTo; }
  const std::vector<MeterZone>& zones() const { return _zones; }
  // The first zone of that name, regardless of case.
  const MeterZone* FindZone(const std::string& name) const;
  // The first zone holding `yaw`, searched as the meter searches; "" when none does.
  std::string ZoneAt(float yaw) const;
  // The bully's kick vector for a multiplier of 1 (zero when there is no bully).
  static engine::Vector3 KickBase(engine::Runtime& runtime);

 private:
  engine::Handle<PowerMeter> _meter;
  float _yaw = 0;
  float _sweepFrom = 0;
  float _sweepTo = 0;
  std::vector<MeterZone> _zones;
};

}  // namespace thudder
