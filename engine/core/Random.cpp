/*
 * Holds one generator state for the process and derives its floats and integers from Next(), so
 * the same seed and the same order of calls repeat the same results.
 */
#include "engine/core/Random.h"

#include <cstdint>

namespace engine {

namespace {
// xoshiro256** seeded through splitmix64.
uint64_t g_state[4];
bool g_seeded = false;

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// k must stay within 1 to 63, since a shift by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::InitState(uint64_t seed) {
  uint64_t x = seed;
  // SplitMix advances x each time, so the four words differ even for seed 0; an all-zero state
  // would only ever yield zeros.
  for (auto& s : g_state) s = SplitMix(x);
  g_seeded = true;
}

uint64_t Random::Next() {
  if (!g_seeded) InitState(0x7468756464657221ull);
  uint64_t* s = g_state;
  uint64_t result = Rotl(s[1] * 5, 7) * 9;
  uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

float Random::value() {
  // 24 random bits over 2^24 - 1 steps so that both 0 and 1 can come out.
  return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened first because the span can exceed an int. Range(3, 7) has span 4, so a draw of 10
  // gives 3 + 10 % 4 = 5.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

}  // namespace engine
