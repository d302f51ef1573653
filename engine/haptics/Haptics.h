#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/FrameService.h"

namespace engine {

enum class HapticPulse { LightImpact };

// What the device does for a request.
enum class HapticEffect {
  None,       // nothing on the device itself (no support, or no fallback asked for)
  Impact,     // a short impact pulse
  Vibration,  // the plain vibration of devices without impact pulses
};

// A request as the game made it.
struct HapticRequest {
  HapticPulse pulse = HapticPulse::LightImpact;
  bool vibrationFallback = false;
  bool rumble = false;
  double time = 0;  // real seconds since start
  bool operator==(const HapticRequest&) const = default;
};

// What a request turned into, handed to the sink. `strength` (0..1) and `seconds` describe
// the pulse; with `rumble` a game controller rumbles with them too.
struct HapticOutput {
  HapticEffect effect = HapticEffect::None;
  float strength = 0;
  float seconds = 0;
  bool rumble = false;
  bool operator==(const HapticOutput&) const = default;
};

// What the device can do. A desktop has neither; the frontend says what it found.
struct HapticDevice {
  bool impact = false;
  bool vibration = false;
};

// Haptic pulses of the current runtime. A request becomes an impact pulse where the device has
// them, a plain vibration where it has not and the fallback was asked for, and a controller
// rumble when the request allows it and rumble is switched on. Every request and every output
// is recorded (the last kMaxRecords of each); outputs go to the sink, which the frontend maps
// to gamepad rumble.
class Haptics : public FrameService {
 public:
  using Sink = std::function<void(const HapticOutput&)>;
  static constexpr size_t kMaxRecords = 256;

  // Figures of the pulses.
  static constexpr float kLightImpactStrength = 0.4f;
  static constexpr float kLightImpactSeconds = 0.08f;
  static constexpr float kVibrationStrength = 1.0f;
  static constexpr float kVibrationSeconds = 0.4f;

  static Haptics& Current();

  // A light impact; `vibrationFallback` vibrates devices without impact pulses instead;
  // `rumble` lets a game controller rumble with it.
  void LightImpact(bool vibrationFallback, bool rumble = true) {
    Request(HapticPulse::LightImpact, vibrationFallback, rumble);
  }
  void Request(HapticPulse pulse, bool vibrationFallback, bool rumble);

  void SetDevice(HapticDevice device) { _device = device; }
  HapticDevice device() const { return _device; }
  // The player's switch for controller rumble (on by default).
  void SetRumbleEnabled(bool on) { _rumbleEnabled = on; }
  bool rumbleEnabled() const { return _rumbleEnabled; }
  void SetSink(Sink sink) { _sink = std::move(sink); }

  const std::vector<HapticRequest>& requests() const { return _requests; }
  const std::vector<HapticOutput>& outputs() const { return _outputs; }
  void ClearRecords();

 private:
  template <class T>
  static void Record(std::vector<T>& log, const T& item);

  HapticDevice _device;
  bool _rumbleEnabled = true;
  Sink _sink;
  std::vector<HapticRequest> _requests;
  std::vector<HapticOutput> _outputs;
};

}  // namespace engine
