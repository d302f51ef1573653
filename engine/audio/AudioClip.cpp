#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <cmath>
#include <filesystem>

#include "engine/core/PlatformLog.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> data, int channels, int sampleRate)
    : DataAsset(std::move(name)),
      _data(std::move(data)),
      _frames(static_cast<int64_t>(_data.size()) / channels),
      _channels(channels),
      _sampleRate(sampleRate) {}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> interleaved, int channels,
                                             int sampleRate) {
  if (channels <= 0 || channels > kMaxChannels || sampleRate <= 0) return nullptr;
  if (interleaved.size() % static_cast<size_t>(channels) != 0) return nullptr;
  return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), std::move(interleaved), channels, sampleRate));
}

std::unique_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<AudioClip> {
    if (error) *error = "Audio clip '" + path + "': " + why;
    return nullptr;
  };
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return fail(sf_strerror(nullptr));
  struct Closer {
    SNDFILE* f;
    ~Closer() { sf_close(f); }
  } closer{file};

  if (info.channels <= 0 || info.channels > kMaxChannels)
    return fail("unsupported channel count " + std::to_string(info.channels));
  if (info.samplerate <= 0) return fail("invalid sample rate " + std::to_string(info.samplerate));

  // Read in blocks until the end instead of trusting the header's frame count, which some
  // formats only estimate; the length cap bounds memory whatever the header claims.
  const auto maxFrames = static_cast<int64_t>(kMaxSeconds * info.samplerate);
  const sf_count_t block = 4096;
  std::vector<float> data;
  if (info.frames > 0 && info.frames <= maxFrames)
    data.reserve(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  int64_t frames = 0;
  for (;;) {
    size_t at = data.size();
    data.resize(at + static_cast<size_t>(block * info.channels));
    sf_count_t got = sf_readf_float(file, data.data() + at, block);
    if (got < 0) got = 0;
    data.resize(at + static_cast<size_t>(got * info.channels));
    frames += got;
    if (frames > maxFrames) return fail("longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " seconds");
    if (got < block) break;
  }
  if (sf_error(file) != SF_ERR_NO_ERROR) return fail(sf_strerror(file));
  // Float files can carry non-finite values; they would poison every mix they enter.
  for (float& v : data)
    if (!std::isfinite(v)) v = 0.0f;

  std::string name = std::filesystem::path(path).stem().string();
  return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), std::move(data), info.channels, info.samplerate));
}

std::unique_ptr<AudioClip> AudioClip::LoadOrReport(const std::string& path) {
  std::string error;
  auto clip = Load(path, &error);
  if (!clip) PlatformLog::Error(error);
  return clip;
}

}  // namespace engine
