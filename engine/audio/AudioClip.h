#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"

namespace engine {

// Decoded sound: interleaved float samples in [-1, 1] with their layout. Clips are shared
// assets; sources refer to them by handle, so unloading one silences its sources instead of
// leaving them dangling.
class AudioClip : public DataAsset {
 public:
  // Files longer than this are refused (a clip is decoded whole into memory).
  static constexpr double kMaxSeconds = 600.0;
  static constexpr int kMaxChannels = 8;

  // Decodes a WAV, OGG or FLAC file (anything libsndfile reads). The clip is named after the
  // file's stem. On failure returns null and, when `error` is given, a message naming the file
  // and the reason; nothing is logged here.
  static std::unique_ptr<AudioClip> Load(const std::string& path, std::string* error = nullptr);
  // Same, logging the failure as an error.
  static std::unique_ptr<AudioClip> LoadOrReport(const std::string& path);

  // A clip made from samples in memory (generated sounds, tests). Bad layouts (no channels,
  // a non-positive rate, a sample count that is not a multiple of the channels) give null.
  static std::unique_ptr<AudioClip> Create(std::string name, std::vector<float> interleaved, int channels,
                                           int sampleRate);

  // Sample frames per channel.
  int64_t samples() const { return _frames; }
  int channels() const { return _channels; }
  int sampleRate() const { return _sampleRate; }
  // Duration in seconds at normal pitch.
  double length() const { return _sampleRate > 0 ? static_cast<double>(_frames) / _sampleRate : 0.0; }
  const std::vector<float>& data() const { return _data; }

 private:
  AudioClip(std::string name, std::vector<float> data, int channels, int sampleRate);
  std::vector<float> _data;
  int64_t _frames = 0;
  int _channels = 0;
  int _sampleRate = 0;
};

}  // namespace engine
