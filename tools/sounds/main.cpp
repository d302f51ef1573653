// Writes the game's synthesised sound effects and music loops as mono 16-bit WAV files.
//   generate_sounds [output directory]     (default: the repository's content/sounds)
#include <sndfile.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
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
};

// Writes beside the target, then renames, so a failed run never leaves a half-written file.
bool Write(const fs::path& path, const Buffer& samples) {
  fs::path tmp = path;
  tmp += ".tmp";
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
  std::error_code ec;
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
      {"MusicMeadow.wav", 71, [](Rng& r) { return Music(r, 0); }},
      {"MusicDesert.wav", 72, [](Rng& r) { return Music(r, 1); }},
      {"MusicTundra.wav", 73, [](Rng& r) { return Music(r, 2); }},
      {"MusicAutumn.wav", 74, [](Rng& r) { return Music(r, 3); }},
  };
  int failures = 0;
  for (const Sound& s : sounds) {
    Rng rng(s.seed);
    Buffer samples = s.make(rng);
    fs::path path = out / s.file;
    if (Write(path, samples))
      std::printf("%-20s %.3f s\n", s.file, static_cast<double>(samples.size()) / kRate);
    else
      ++failures;
  }
  return failures ? 1 : 0;
}
