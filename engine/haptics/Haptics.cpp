/*
 * Turns each haptic request into at most one output for the sink, chosen by what the device
 * supports, and logs both sides in bounded lists.
 */
#include "engine/haptics/Haptics.h"

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

Haptics& Haptics::Current() { return Runtime::Current().Service<Haptics>(); }

template <class T>
void Haptics::Record(std::vector<T>& log, const T& item) {
  if (log.capacity() < kMaxRecords) log.reserve(kMaxRecords);
  // At 256 records the oldest 128 go in one move, leaving 129 after the push, so the shifting cost
  // is not paid on every call.
  if (log.size() == kMaxRecords) log.erase(log.begin(), log.begin() + kMaxRecords / 2);  // keep the newest
  log.push_back(item);
}

void Haptics::Request(HapticPulse pulse, bool vibrationFallback, bool rumble) {
  Record(_requests, HapticRequest{pulse, vibrationFallback, rumble, Time::realtimeSinceStartup()});

  HapticOutput out;
  // Set even when the device itself does nothing, because a controller rumble still uses these
  // figures.
  out.strength = kLightImpactStrength;
  out.seconds = kLightImpactSeconds;
  if (_device.impact) {
    out.effect = HapticEffect::Impact;
  } else if (vibrationFallback && _device.vibration) {
    out.effect = HapticEffect::Vibration;
    out.strength = kVibrationStrength;
    out.seconds = kVibrationSeconds;
  }
  out.rumble = rumble && _rumbleEnabled;
  if (out.effect == HapticEffect::None && !out.rumble) return;  // nothing anywhere
  Record(_outputs, out);
  if (_sink) _sink(out);
}

void Haptics::ClearRecords() {
  _requests.clear();
  _outputs.clear();
}

}  // namespace engine
