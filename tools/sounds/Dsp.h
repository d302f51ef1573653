#pragma once
// Small signal-processing kit for the sound generator: deterministic noise, RBJ biquads,
// envelopes and mixing on mono float buffers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sounds {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

inline Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(seconds * kRate), 0.0f); }
inline double TimeOf(size_t i) { return static_cast<double>(i) / kRate; }

// xorshift64*: the same numbers on every machine, so the files are reproducible.
class Rng {
 public:
  explicit Rng(uint64_t seed) : _s(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  uint64_t Next() {
    _s ^= _s >> 12;
    _s ^= _s << 25;
    _s ^= _s >> 27;
    return _s * 0x2545F4914F6CDD1Dull;
  }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  // Uniform in [-1, 1).
  float White() { return static_cast<float>(Unit() * 2.0 - 1.0); }

 private:
  uint64_t _s;
};

// Second-order section with the usual cookbook designs.
class Biquad {
 public:
  static Biquad LowPass(double hz, double q) { return Design(hz, q, 0); }
  static Biquad HighPass(double hz, double q) { return Design(hz, q, 1); }
  // Band pass with 0 dB at the centre.
  static Biquad BandPass(double hz, double q) { return Design(hz, q, 2); }

  float operator()(float x) {
    double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return static_cast<float>(y);
  }
  // Moves the corner without clearing the state (for sweeps).
  void Retune(double hz, double q, int kind) {
    Biquad d = Design(hz, q, kind);
    _b0 = d._b0, _b1 = d._b1, _b2 = d._b2, _a1 = d._a1, _a2 = d._a2;
  }

 private:
  static Biquad Design(double hz, double q, int kind) {
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    double w = 2 * kPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    double b0, b1, b2;
    if (kind == 0)
      b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
    else if (kind == 1)
      b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
    else
      b0 = alpha, b1 = 0, b2 = -alpha;
    double a0 = 1 + alpha;
    Biquad f;
    f._b0 = b0 / a0, f._b1 = b1 / a0, f._b2 = b2 / a0, f._a1 = -2 * c / a0, f._a2 = (1 - alpha) / a0;
    return f;
  }
  double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
  double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// A linear attack of `attack` seconds, then an exponential decay with time constant `tau`.
inline double Hit(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

// Raised-cosine swell: 0 at `start`, 1 at `peak`, back to 0 at `end`.
inline double Swell(double t, double start, double peak, double end) {
  if (t <= start || t >= end) return 0;
  if (t < peak) return 0.5 - 0.5 * std::cos(kPi * (t - start) / (peak - start));
  return 0.5 + 0.5 * std::cos(kPi * (t - peak) / (end - peak));
}

inline void MixInto(Buffer& dst, const Buffer& src, double gain, double offsetSeconds = 0) {
  size_t at = static_cast<size_t>(offsetSeconds * kRate);
  for (size_t i = 0; i < src.size() && at + i < dst.size(); ++i) dst[at + i] += static_cast<float>(src[i] * gain);
}

// A sine whose frequency glides exponentially from `f0` to `f1` with time constant `glide`.
inline Buffer Thump(double seconds, double f0, double f1, double glide, double attack, double tau) {
  Buffer b = Silence(seconds);
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = TimeOf(i);
    double f = f1 + (f0 - f1) * std::exp(-t / glide);
    phase += 2 * kPi * f / kRate;
    b[i] = static_cast<float>(std::sin(phase) * Hit(t, attack, tau));
  }
  return b;
}

// Filtered noise shaped by Hit().
template <class Filter>
Buffer NoiseHit(Rng& rng, double seconds, Filter filter, double attack, double tau) {
  Buffer b = Silence(seconds);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(filter(rng.White()) * Hit(TimeOf(i), attack, tau));
  return b;
}

// Gentle saturation that rounds peaks instead of clipping them.
inline void Saturate(Buffer& b, double drive) {
  double norm = std::tanh(drive);
  for (float& v : b) v = static_cast<float>(std::tanh(v * drive) / norm);
}

// Scales to the given peak, removes any offset and fades both ends so nothing clicks.
inline void Finish(Buffer& b, double peak = 0.89, double fadeIn = 0.001, double fadeOut = 0.02) {
  double mean = 0;
  for (float v : b) mean += v;
  mean /= std::max<size_t>(1, b.size());
  float maxAbs = 0;
  for (float& v : b) {
    v = static_cast<float>(v - mean);
    maxAbs = std::max(maxAbs, std::fabs(v));
  }
  if (maxAbs > 0)
    for (float& v : b) v = static_cast<float>(v * peak / maxAbs);
  size_t in = static_cast<size_t>(fadeIn * kRate), out = static_cast<size_t>(fadeOut * kRate);
  for (size_t i = 0; i < in && i < b.size(); ++i) b[i] *= static_cast<float>(i) / in;
  for (size_t i = 0; i < out && i < b.size(); ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / out;
}

}  // namespace sounds
