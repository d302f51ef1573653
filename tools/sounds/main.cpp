// Writes the game's synthesised sound effects as mono 16-bit WAV files, and its music loops
// as mono IMA ADPCM WAV files (a quarter of the size: the browser fetches them).
//   generate_sounds [output directory]     (default: the repository's content/sounds)
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ios>
#include <string>
#include <system_error>
#include <vector>

#include "Dsp.h"
#include "Recipes.h"

namespace fs = std::filesystem;
using namespace sounds;

namespace {

struct Sound {
  const char* file;
  uint64_t seed;
  std::function<Buffer(Rng&)> make;
  bool compressed = false;  // IMA ADPCM instead of 16-bit PCM
};

// IMA ADPCM, as the game's WAV reader decodes it: each sample is coded as four bits of the
// change from the value predicted so far, in steps that adapt; the encoder follows the
// decoder's arithmetic so that both predict the same value.
constexpr int16_t kImaSteps[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kImaIndexChange[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
// 2048-byte blocks: 4 bytes of header (the block's first sample and step index), then two
// samples a byte.
constexpr size_t kImaBlockBytes = 2048;
constexpr size_t kImaBlockFrames = (kImaBlockBytes - 4) * 2 + 1;

struct ImaEncoder {
  int predicted = 0;
  int index = 0;
  unsigned Encode(int sample) {
    const int step = kImaSteps[index];
    int diff = sample - predicted;
    unsigned code = 0;
    if (diff < 0) {
      code = 8;
      diff = -diff;
    }
    if (diff >= step) code |= 4, diff -= step;
    if (diff >= step >> 1) code |= 2, diff -= step >> 1;
    if (diff >= step >> 2) code |= 1;
    int change = step >> 3;
    if (code & 1) change += step >> 2;
    if (code & 2) change += step >> 1;
    if (code & 4) change += step;
    predicted = std::clamp(predicted + ((code & 8) ? -change : change), -32768, 32767);
    index = std::clamp(index + kImaIndexChange[code], 0, 88);
    return code;
  }
};

void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The WAV file: a format chunk, a fact chunk with the frame count (the last block is padded
// with the final sample) and the blocks.
std::string ImaAdpcmWav(const Buffer& samples) {
  std::vector<int> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<int>(std::lrint(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  const size_t blocks = (pcm.size() + kImaBlockFrames - 1) / kImaBlockFrames;
  std::string data;
  ImaEncoder encoder;
  for (size_t b = 0; b < blocks; ++b) {
    auto at = [&](size_t i) { return pcm[std::min(b * kImaBlockFrames + i, pcm.size() - 1)]; };
    encoder.predicted = at(0);
    PutLe(data, static_cast<uint32_t>(static_cast<uint16_t>(at(0))), 2);
    data.push_back(static_cast<char>(encoder.index));
    data.push_back(0);
    for (size_t i = 1; i < kImaBlockFrames; i += 2) {
      const unsigned low = encoder.Encode(at(i));
      const unsigned high = encoder.Encode(at(i + 1));
      data.push_back(static_cast<char>(low | (high << 4)));
    }
  }
  std::string file = "RIFF";
  PutLe(file, static_cast<uint32_t>(4 + 8 + 20 + 8 + 4 + 8 + data.size()), 4);
  file += "WAVEfmt ";
  PutLe(file, 20, 4);
  PutLe(file, 0x11, 2);  // IMA ADPCM
  PutLe(file, 1, 2);     // mono
  PutLe(file, kRate, 4);
  PutLe(file, static_cast<uint32_t>(kRate * kImaBlockBytes / kImaBlockFrames), 4);
  PutLe(file, kImaBlockBytes, 2);
  PutLe(file, 4, 2);  // bits a sample
  PutLe(file, 2, 2);  // the extra format bytes: the frames a block holds
  PutLe(file, kImaBlockFrames, 2);
  file += "fact";
  PutLe(file, 4, 4);
  PutLe(file, static_cast<uint32_t>(pcm.size()), 4);
  file += "data";
  PutLe(file, static_cast<uint32_t>(data.size()), 4);
  return file + data;
}

// Writes beside the target, then renames, so a failed run never leaves a half-written file.
bool Write(const fs::path& path, const Buffer& samples, bool compressed) {
  fs::path tmp = path;
  tmp += ".tmp";
  std::error_code ec;
  if (compressed) {
    const std::string bytes = ImaAdpcmWav(samples);
    std::ofstream out(tmp, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out || (fs::rename(tmp, path, ec), ec)) {
      std::fprintf(stderr, "generate_sounds: cannot write %s\n", path.string().c_str());
      fs::remove(tmp, ec);
      return false;
    }
    return true;
  }
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(tmp.string().c_str(), SFM_WRITE, &info);
  if (!f) {
    std::fprintf(stderr, "generate_sounds: cannot write %s: %s\n", tmp.string().c_str(), sf_strerror(nullptr));
    return false;
  }
  sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  sf_count_t wrote = sf_write_float(f, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(f);
  if (wrote != static_cast<sf_count_t>(samples.size()) || (fs::rename(tmp, path, ec), ec)) {
    std::fprintf(stderr, "generate_sounds: cannot write %s\n", path.string().c_str());
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
    std::printf("usage: generate_sounds [output directory]\n");
    return argc > 2 ? 2 : 0;
  }
  fs::path out = argc == 2 ? fs::path(argv[1]) : fs::path(THUDDER_SOUNDS_DIR);
  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "generate_sounds: cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
    return 1;
  }

  const std::vector<Sound> sounds = {
      {"Kick.wav", 11, Kick},
      {"BodyImpact1.wav", 21, [](Rng& r) { return BodyImpact(r, 1); }},
      {"BodyImpact2.wav", 22, [](Rng& r) { return BodyImpact(r, 2); }},
      {"BodyImpact3.wav", 23, [](Rng& r) { return BodyImpact(r, 3); }},
      {"BalloonPop.wav", 31, BalloonPop},
      {"CrowdCongrats.wav", 41, CrowdCongrats},
      {"CrowdOh.wav", 42, CrowdOh},
      {"FlagFly.wav", 51, FlagFly},
      {"FlagStuck.wav", 52, FlagStuck},
      {"UIClick.wav", 61, UIClick},
      {"MusicMeadow.wav", 71, [](Rng& r) { return Music(r, 0); }, true},
      {"MusicDesert.wav", 72, [](Rng& r) { return Music(r, 1); }, true},
      {"MusicTundra.wav", 73, [](Rng& r) { return Music(r, 2); }, true},
      {"MusicAutumn.wav", 74, [](Rng& r) { return Music(r, 3); }, true},
  };
  int failures = 0;
  for (const Sound& s : sounds) {
    Rng rng(s.seed);
    Buffer samples = s.make(rng);
    fs::path path = out / s.file;
    if (Write(path, samples, s.compressed))
      std::printf("%-20s %.3f s\n", s.file, static_cast<double>(samples.size()) / kRate);
    else
      ++failures;
  }
  return failures ? 1 : 0;
}
