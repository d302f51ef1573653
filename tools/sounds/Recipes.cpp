#include "Recipes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>
#include "Dsp.h"

namespace sounds {

namespace {

// --- voices for the crowd -------------------------------------------------------------

struct Vowel {
  std::array<double, 3> f;   // formant centres, Hz
  std::array<double, 3> bw;  // bandwidths, Hz
  std::array<double, 3> amp;
};
// Approximate adult formants; a voice scales them by its own vocal-tract factor.
const Vowel kEe{{280, 2250, 2890}, {60, 100, 120}, {1.0, 0.35, 0.25}};
const Vowel kEh{{530, 1840, 2480}, {70, 100, 120}, {1.0, 0.5, 0.3}};
const Vowel kAe{{660, 1720, 2410}, {80, 100, 120}, {1.0, 0.55, 0.3}};
const Vowel kAh{{730, 1090, 2440}, {90, 110, 130}, {1.0, 0.7, 0.25}};
const Vowel kOh{{470, 820, 2500}, {70, 90, 130}, {1.0, 0.6, 0.12}};
const Vowel kOo{{320, 800, 2240}, {60, 90, 130}, {1.0, 0.35, 0.08}};

Vowel Blend(const Vowel& a, const Vowel& b, double k) {
  Vowel v;
  for (int i = 0; i < 3; ++i) {
    v.f[i] = a.f[i] + (b.f[i] - a.f[i]) * k;
    v.bw[i] = a.bw[i] + (b.bw[i] - a.bw[i]) * k;
    v.amp[i] = a.amp[i] + (b.amp[i] - a.amp[i]) * k;
  }
  return v;
}

double FormantGain(const Vowel& v, double scale, double hz) {
  double g = 0;
  for (int i = 0; i < 3; ++i) {
    double d = (hz - v.f[i] * scale) / (v.bw[i] * scale * 0.5);
    g += v.amp[i] / (1 + d * d);
  }
  return g;
}

// One shouting or groaning person: harmonics of a wandering fundamental, shaped by a vowel
// that glides from `from` to `to`.
struct VoiceShape {
  double start, attack, hold, release;  // seconds
  double f0;                            // Hz
  double rise;                          // relative pitch change over `riseTime` (negative: falling)
  double riseTime;
  double tract;  // formant scale (about 1 for men, 1.15 for women)
  const Vowel* from;
  const Vowel* to;
  double vowelTime;  // seconds of the glide between the vowels
  double gain;
};

void AddVoice(Buffer& out, const VoiceShape& s, Rng& rng) {
  constexpr int kMaxHarmonics = 24;
  constexpr size_t kBlock = 64;
  std::array<double, kMaxHarmonics> phase{}, amp{};
  double jitter = 0, vibPhase = rng.Range(0, 2 * kPi);
  const double vibRate = rng.Range(4.5, 6.5), vibDepth = rng.Range(0.008, 0.02);
  const size_t first = static_cast<size_t>(s.start * kRate);
  const size_t last = std::min(out.size(), static_cast<size_t>((s.start + s.hold + 5 * s.release) * kRate));
  double f0 = s.f0;
  int harmonics = 0;
  for (size_t i = first; i < last; ++i) {
    double t = TimeOf(i) - s.start;
    if ((i - first) % kBlock == 0) {
      // Pitch: the contour, a slow random wander and vibrato; then the vowel's harmonic weights.
      jitter = 0.97 * jitter + 0.03 * rng.Range(-0.03, 0.03);
      double contour = 1 + s.rise * std::min(1.0, t / s.riseTime);
      f0 = s.f0 * contour * (1 + jitter + vibDepth * std::sin(vibPhase));
      vibPhase += 2 * kPi * vibRate * kBlock / kRate;
      Vowel v = Blend(*s.from, *s.to, std::min(1.0, t / s.vowelTime));
      harmonics = std::min(kMaxHarmonics, static_cast<int>(5000 / f0));
      for (int h = 1; h <= harmonics; ++h) amp[h - 1] = FormantGain(v, s.tract, h * f0) / h;
    }
    double env = t < s.attack ? t / s.attack : (t < s.hold ? 1.0 : std::exp(-(t - s.hold) / s.release));
    double x = 0;
    for (int h = 1; h <= harmonics; ++h) {
      phase[h - 1] += 2 * kPi * h * f0 / kRate;
      if (phase[h - 1] > 2 * kPi) phase[h - 1] -= 2 * kPi;
      x += amp[h - 1] * std::sin(phase[h - 1]);
    }
    out[i] += static_cast<float>(x * env * s.gain);
  }
}

// Breathy murmur under the voices: band-limited noise following `envelope(t)`.
template <class Envelope>
void AddMurmur(Buffer& out, Rng& rng, double lowHz, double highHz, double gain, Envelope envelope) {
  Biquad hp = Biquad::HighPass(lowHz, 0.7), lp = Biquad::LowPass(highHz, 0.7), lp2 = Biquad::LowPass(highHz, 0.7);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] += static_cast<float>(lp2(lp(hp(rng.White()))) * gain * envelope(TimeOf(i)));
}

void AddClap(Buffer& out, Rng& rng, double at, double gain) {
  Biquad body = Biquad::BandPass(rng.Range(900, 2200), rng.Range(0.8, 1.6));
  Buffer clap = NoiseHit(
      rng, 0.06, [&](float x) { return body(x); }, 0.0005, rng.Range(0.004, 0.009));
  MixInto(out, clap, gain, at);
}

// A two-finger whistle: a pure tone sliding up, holding, then dropping off.
void AddWhistle(Buffer& out, double at, double low, double high, double length, double gain) {
  double phase = 0;
  size_t first = static_cast<size_t>(at * kRate), n = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < n && first + i < out.size(); ++i) {
    double t = TimeOf(i), k = t / length;
    double f = k < 0.35 ? low + (high - low) * (k / 0.35) : high - (high - low) * 0.4 * ((k - 0.35) / 0.65);
    f *= 1 + 0.006 * std::sin(2 * kPi * 6 * t);
    phase += 2 * kPi * f / kRate;
    out[first + i] += static_cast<float>(std::sin(phase) * Swell(t, 0, 0.05, length) * gain);
  }
}

}  // namespace

// --- impacts ---------------------------------------------------------------------------

Buffer Kick(Rng& rng) {
  // A shoe meeting a body: a deep punch, the slap of the contact and a short click on top.
  Buffer out = Thump(0.45, 170, 52, 0.035, 0.001, 0.09);
  Biquad slapBand = Biquad::BandPass(1400, 0.7);
  MixInto(out,
          NoiseHit(
              rng, 0.2, [&](float x) { return slapBand(x); }, 0.0007, 0.028),
          1.6);
  Biquad clickBand = Biquad::HighPass(3500, 0.7);
  MixInto(out,
          NoiseHit(
              rng, 0.02, [&](float x) { return clickBand(x); }, 0.0002, 0.003),
          0.5);
  Saturate(out, 2.0);
  Finish(out);
  return out;
}

Buffer BodyImpact(Rng& rng, int variant) {
  // The rag doll hitting things: a dull, padded thud; each variant has its own weight and
  // the third a little crack of whatever it hit.
  struct Shape {
    double f0, f1, tau, noiseHz, noiseTau;
  };
  const Shape shapes[] = {{120, 48, 0.08, 650, 0.045}, {95, 42, 0.11, 480, 0.06}, {150, 60, 0.065, 900, 0.035}};
  const Shape& s = shapes[(variant - 1) % 3];
  Buffer out = Thump(0.4, s.f0, s.f1, 0.03, 0.002, s.tau);
  Biquad padLp = Biquad::LowPass(s.noiseHz, 0.8), padLp2 = Biquad::LowPass(s.noiseHz, 0.8);
  MixInto(out,
          NoiseHit(
              rng, 0.3, [&](float x) { return padLp2(padLp(x)); }, 0.002, s.noiseTau),
          2.2);
  if (variant == 3) {
    Biquad crack = Biquad::BandPass(2300, 2.0);
    MixInto(out,
            NoiseHit(
                rng, 0.06, [&](float x) { return crack(x); }, 0.0003, 0.008),
            0.8, 0.003);
  }
  Saturate(out, 1.6);
  Finish(out, 0.85);
  return out;
}

Buffer BalloonPop(Rng& rng) {
  // The skin tearing: a very sharp broadband crack, a hollow low pop and the rubber's flap.
  Buffer out = Silence(0.32);
  Biquad crackHp = Biquad::HighPass(700, 0.7);
  MixInto(out,
          NoiseHit(
              rng, 0.12, [&](float x) { return crackHp(x); }, 0.0002, 0.011),
          1.0);
  MixInto(out, Thump(0.1, 260, 150, 0.01, 0.0005, 0.018), 0.55);
  Biquad flap = Biquad::BandPass(3200, 1.5);
  Buffer rubber = Silence(0.25);
  for (size_t i = 0; i < rubber.size(); ++i) {
    double t = TimeOf(i);
    double flutter = 0.5 + 0.5 * std::sin(2 * kPi * 38 * t);
    rubber[i] = static_cast<float>(flap(rng.White()) * Hit(t, 0.004, 0.045) * flutter);
  }
  MixInto(out, rubber, 0.35, 0.006);
  Finish(out);
  return out;
}

// --- crowd -----------------------------------------------------------------------------

Buffer CrowdCongrats(Rng& rng) {
  // A cheering stand: "yeah!", "hey!" and "woo!" shouts starting within a quarter second,
  // applause building under them, a whistle, and the murmur of the rest.
  Buffer out = Silence(2.0);
  for (int i = 0; i < 36; ++i) {
    bool woman = i % 2 == 1;
    int kind = static_cast<int>(rng.Unit() * 3);
    const Vowel* from = kind == 0 ? &kEe : (kind == 1 ? &kEh : &kOo);
    const Vowel* to = kind == 0 ? &kAe : (kind == 1 ? &kEh : &kOo);
    VoiceShape s{rng.Range(0.0, 0.25),
                 rng.Range(0.05, 0.1),
                 rng.Range(0.8, 1.35),
                 rng.Range(0.2, 0.3),
                 woman ? rng.Range(300, 420) : rng.Range(170, 250),
                 rng.Range(0.12, 0.3),
                 rng.Range(0.15, 0.35),
                 woman ? 1.15 : 1.0,
                 from,
                 to,
                 rng.Range(0.08, 0.15),
                 rng.Range(0.6, 1.0)};
    AddVoice(out, s, rng);
  }
  for (int i = 0; i < 70; ++i) {
    double at = 0.15 + 1.65 * std::sqrt(rng.Unit());  // denser as the applause builds
    AddClap(out, rng, at, rng.Range(1.5, 3.5) * (at < 1.6 ? 1.0 : (1.95 - at) / 0.35));
  }
  AddWhistle(out, 0.35, 1900, 2700, 0.45, 0.9);
  AddMurmur(out, rng, 300, 2500, 1.4, [](double t) { return Swell(t, 0.0, 0.3, 2.0); });
  Finish(out, 0.89, 0.005, 0.25);
  return out;
}

Buffer CrowdOh(Rng& rng) {
  // A stand that saw it fall short: a long "ohhh" that sinks in pitch and dies away.
  Buffer out = Silence(2.0);
  for (int i = 0; i < 32; ++i) {
    bool woman = i % 2 == 1;
    VoiceShape s{rng.Range(0.0, 0.12),
                 rng.Range(0.08, 0.15),
                 rng.Range(0.9, 1.3),
                 rng.Range(0.25, 0.35),
                 woman ? rng.Range(230, 320) : rng.Range(125, 175),
                 rng.Range(-0.3, -0.18),
                 rng.Range(1.0, 1.4),
                 woman ? 1.15 : 1.0,
                 &kOh,
                 rng.Unit() < 0.5 ? &kOo : &kAh,
                 rng.Range(0.6, 1.0),
                 rng.Range(0.6, 1.0)};
    AddVoice(out, s, rng);
  }
  AddMurmur(out, rng, 150, 900, 1.0, [](double t) { return Swell(t, 0.0, 0.25, 2.0); });
  Finish(out, 0.85, 0.01, 0.3);
  return out;
}

// --- the distance flag -----------------------------------------------------------------

Buffer FlagFly(Rng& rng) {
  // The flag swooping in: air rushing past, rising then falling, with the cloth flapping.
  Buffer out = Silence(0.75);
  Biquad band = Biquad::BandPass(400, 1.4);
  Biquad soft = Biquad::LowPass(3000, 0.7);
  double flapPhase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = TimeOf(i);
    double sweep = Swell(t, 0.0, 0.4, 0.75);
    if (i % 32 == 0) band.Retune(350 + 1500 * sweep, 1.4, 2);
    flapPhase += 2 * kPi * (12 + 10 * sweep) / kRate;
    double flap = 1 - 0.5 * (0.5 + 0.5 * std::sin(flapPhase));
    out[i] = static_cast<float>(soft(band(rng.White())) * sweep * flap);
  }
  Finish(out, 0.8, 0.01, 0.05);
  return out;
}

Buffer FlagStuck(Rng& rng) {
  // The pole driven into the ground: a dull thud of earth, a woody knock, and the pole
  // wobbling with a fading twang.
  Buffer out = Thump(0.9, 110, 48, 0.02, 0.001, 0.06);
  Biquad dirtLp = Biquad::LowPass(420, 0.8);
  MixInto(out,
          NoiseHit(
              rng, 0.25, [&](float x) { return dirtLp(x); }, 0.001, 0.05),
          2.0);
  Biquad knock = Biquad::BandPass(950, 4.0);
  MixInto(out,
          NoiseHit(
              rng, 0.08, [&](float x) { return knock(x); }, 0.0003, 0.014),
          2.0);
  Buffer twang = Silence(0.85);
  double phase1 = 0, phase2 = 0;
  for (size_t i = 0; i < twang.size(); ++i) {
    double t = TimeOf(i);
    double wobble = 1 + 0.035 * std::sin(2 * kPi * 7.5 * t) * std::exp(-t / 0.4);
    phase1 += 2 * kPi * 165 * wobble / kRate;
    phase2 += 2 * kPi * 455 * wobble / kRate;
    twang[i] =
        static_cast<float>(std::sin(phase1) * Hit(t, 0.003, 0.22) + 0.35 * std::sin(phase2) * Hit(t, 0.003, 0.09));
  }
  MixInto(out, twang, 0.45, 0.01);
  Saturate(out, 1.3);
  Finish(out, 0.85, 0.001, 0.1);
  return out;
}

// --- interface -------------------------------------------------------------------------

Buffer UIClick(Rng& rng) {
  // A short, soft tick: two tiny resonances and a breath of noise.
  Buffer out = Silence(0.05);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = TimeOf(i);
    out[i] = static_cast<float>(std::sin(2 * kPi * 1750 * t) * Hit(t, 0.0003, 0.004) +
                                0.5 * std::sin(2 * kPi * 3600 * t) * Hit(t, 0.0002, 0.0018));
  }
  Biquad air = Biquad::HighPass(4000, 0.7);
  MixInto(out,
          NoiseHit(
              rng, 0.01, [&](float x) { return air(x); }, 0.0001, 0.0008),
          0.3);
  Finish(out, 0.7, 0.0002, 0.01);
  return out;
}

}  // namespace sounds

// --- music -----------------------------------------------------------------------------

namespace sounds {

namespace {

// A loop of `beats` beats whose notes are written around its end: what rings past the last
// sample carries on from the first, so the loop repeats without a seam.
class Loop {
 public:
  Loop(double bpm, int beats)
      : _beats(beats), _samples(static_cast<size_t>(std::lround(beats * 60.0 / bpm * kRate))), _out(_samples, 0.0f) {}

  size_t At(double beat) const { return static_cast<size_t>(std::lround(beat * _samples / _beats)); }
  double BeatSeconds() const { return static_cast<double>(_samples) / kRate / _beats; }

  // A note from `beat`: partials of `hz` with their weights, a short attack and a decay of
  // time constant `tau`, lasting `seconds`.
  void Note(double beat, double hz, double gain, double attack, double tau, double seconds,
            const std::vector<double>& partials) {
    const size_t start = At(beat), count = static_cast<size_t>(seconds * kRate);
    for (size_t i = 0; i < count; ++i) {
      const double t = TimeOf(i);
      double v = 0;
      int k = 1;
      for (double w : partials) v += w * std::sin(2 * kPi * hz * k++ * t);
      // The tail fades out over its last 30 ms, so a note never ends on a step.
      const double tail = std::min(1.0, (seconds - t) / 0.03);
      _out[(start + i) % _samples] += static_cast<float>(gain * v * Hit(t, attack, tau) * tail);
    }
  }
  // A soft noise tick (a hat) or a low thump (a drum) at `beat`.
  void Hat(Rng& rng, double beat, double gain) {
    Biquad air = Biquad::HighPass(6500, 0.7);
    const size_t start = At(beat), count = static_cast<size_t>(0.06 * kRate);
    for (size_t i = 0; i < count; ++i)
      _out[(start + i) % _samples] += static_cast<float>(gain * air(rng.White()) * Hit(TimeOf(i), 0.0005, 0.012));
  }
  void Drum(double beat, double gain) {
    const Buffer thump = Thump(0.25, 150, 50, 0.03, 0.002, 0.07);
    const size_t start = At(beat);
    for (size_t i = 0; i < thump.size(); ++i) {
      const double tail = std::min(1.0, (0.25 - TimeOf(i)) / 0.03);
      _out[(start + i) % _samples] += static_cast<float>(gain * thump[i] * tail);
    }
  }

  // Without offset, at the given peak; the ends are left as they are, being one seam.
  Buffer Take(double peak) {
    double mean = 0;
    for (float v : _out) mean += v;
    mean /= static_cast<double>(_out.size());
    float maxAbs = 0;
    for (float& v : _out) {
      v = static_cast<float>(v - mean);
      maxAbs = std::max(maxAbs, std::fabs(v));
    }
    if (maxAbs > 0)
      for (float& v : _out) v = static_cast<float>(v * peak / maxAbs);
    return _out;
  }

 private:
  int _beats;
  size_t _samples;
  Buffer _out;
};

double Hz(double root, int semitones) { return root * std::pow(2.0, semitones / 12.0); }

struct Style {
  double bpm;
  double root;              // Hz of the scale's first degree
  std::vector<int> scale;   // semitones of the degrees
  std::vector<int> chords;  // the degree each bar's chord stands on
  double pluckTau;          // the lead's decay
  std::vector<double> lead;
  bool drums;
  double padGain;
};

Buffer Compose(Rng& rng, const Style& s) {
  constexpr int kBars = 4;
  Loop loop(s.bpm, kBars * 4);
  const double beat = loop.BeatSeconds();
  auto degree = [&](int d, int octave) {
    const int n = static_cast<int>(s.scale.size());
    const int wrapped = ((d % n) + n) % n;
    return Hz(s.root, s.scale[static_cast<size_t>(wrapped)] + 12 * (octave + (d - wrapped) / n));
  };
  for (int bar = 0; bar < kBars; ++bar) {
    const int chord = s.chords[static_cast<size_t>(bar) % s.chords.size()];
    const double at = bar * 4.0;
    // The pad: the chord's three notes held through the bar.
    for (int k : {0, 2, 4})
      loop.Note(at, degree(chord + k, 0), s.padGain, beat * 1.2, beat * 6, beat * 4.2, {1, 0.25, 0.1});
    // The bass on the first and third beats.
    loop.Note(at, degree(chord, -2), 0.5, 0.005, beat * 1.2, beat * 1.9, {1, 0.35});
    loop.Note(at + 2, degree(chord + (rng.Unit() < 0.5 ? 4 : 0), -2), 0.45, 0.005, beat * 1.2, beat * 1.9, {1, 0.35});
    // The lead: eighth notes near the chord, with rests.
    int step = chord + 2 * static_cast<int>(rng.Range(0, 3));
    for (int e = 0; e < 8; ++e) {
      if (rng.Unit() < 0.3) continue;
      step += static_cast<int>(rng.Range(-2, 3));
      step = std::clamp(step, chord - 2, chord + 7);
      loop.Note(at + e * 0.5, degree(step, 1), 0.32, 0.004, s.pluckTau, beat * 1.5, s.lead);
    }
    if (s.drums) {
      for (int b = 0; b < 4; ++b) loop.Drum(at + b, b % 2 ? 0.35 : 0.55);
      for (int e = 0; e < 8; ++e) loop.Hat(rng, at + e * 0.5 + 0.25, 0.12);
    }
  }
  return loop.Take(0.5);
}

}  // namespace

Buffer Music(Rng& rng, int look) {
  // Meadow: bright major and a light beat; desert: a sparse mode with a raised second step;
  // tundra: slow bells over long pads, no drums; autumn: minor and warm.
  switch (look) {
    case 0:
      return Compose(rng, {112, 261.63, {0, 2, 4, 5, 7, 9, 11}, {0, 5, 3, 4}, 0.16, {1, 0.5, 0.2}, true, 0.12});
    case 1:
      return Compose(rng, {96, 220.0, {0, 1, 4, 5, 7, 8, 10}, {0, 0, 5, 4}, 0.22, {1, 0.15, 0.45}, true, 0.1});
    case 2:
      return Compose(rng, {76, 293.66, {0, 2, 4, 7, 9, 12, 14}, {0, 3, 4, 1}, 0.5, {1, 0, 0.3, 0, 0.15}, false, 0.16});
    default:
      return Compose(rng, {100, 246.94, {0, 2, 3, 5, 7, 8, 10}, {0, 5, 2, 6}, 0.2, {1, 0.4, 0.15}, true, 0.12});
  }
}

}  // namespace sounds
