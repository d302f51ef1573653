#pragma once
#include <cstdint>

namespace engine {

// The shared uniform random source (one per process), seedable for repeatable runs.
class Random {
 public:
  static void InitState(uint64_t seed);
  // Float in [min, max], both ends included.
  static float Range(float min, float max);
  // Integer in [min, maxExclusive); returns min when the range is empty.
  static int Range(int min, int maxExclusive);
  // Float in [0, 1], both ends included.
  static float value();
  // Raw 64-bit draw.
  static uint64_t Next();
};

}  // namespace engine
