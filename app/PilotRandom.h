#pragma once
#include <cstdint>

namespace thudder {

// The pilot's own random stream (splitmix64), apart from the game's shared source, so that
// what the pilot draws never shifts the game's draws.
class PilotRandom {
 public:
  explicit PilotRandom(uint64_t seed) : _state(seed) {}

  uint64_t Next() {
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [min, max).
  double Range(double min, double max) { return min + (max - min) * static_cast<double>(Next() >> 11) * 0x1.0p-53; }

 private:
  uint64_t _state;
};

}  // namespace thudder
