#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Result.h"

namespace engine {

// A sound known by name: interleaved float samples in [-1, 1] with their layout. A clip made
// from a file (WAV through WavReader; OGG, FLAC and the rest libsndfile reads where the
// platform has it) decodes it on the first question about its content; a file that cannot be
// read is reported once in the log and the clip then reads as empty (no samples, length 0).
// A file still on its way (LateFiles) is neither read nor reported: the clip reads as empty
// until it has arrived. Relative paths are read from the media directory (MediaDirectory).
class AudioClip : public DataAsset {
 public:
  // Files longer than this are refused (a clip is decoded whole into memory).
  static constexpr double kMaxSeconds = 600.0;
  static constexpr int kMaxChannels = 8;

  explicit AudioClip(std::string name = {}, std::string path = {});
  ~AudioClip() override;

  // Decodes a file now. The clip is named after the file's stem. A failure names the file and
  // the reason; nothing is logged.
  static Result<std::unique_ptr<AudioClip>> FromFile(const std::string& path);
  // A clip made from samples in memory (generated sounds, tests). Bad layouts (no channels,
  // a non-positive rate, a sample count that is not a multiple of the channels) give null.
  static std::unique_ptr<AudioClip> Create(std::string name, std::vector<float> interleaved, int channels,
                                           int sampleRate);

  const std::string& path() const { return _path; }
  // A new path forgets what was decoded from the old one.
  void setPath(std::string path);
  std::filesystem::path resolvedPath() const;

  // Decodes the file now if that was not done yet. False when it cannot be read.
  bool Load() const;
  bool isLoaded() const { return _state == State::Loaded; }
  // Not read yet because its file is still on its way (LateFiles).
  bool arriving() const;
  // Why the file could not be read; empty otherwise.
  const std::string& error() const { return _error; }

  // Sample frames per channel.
  int64_t samples() const;
  int channels() const;
  int sampleRate() const;
  // Duration in seconds at normal pitch.
  double length() const;
  const std::vector<float>& data() const;

  void VisitFields(FieldVisitor& v) override;

 private:
  enum class State { Unread, Loaded, Failed };
  struct Decoded {
    std::vector<float> data;
    int channels = 0;
    int sampleRate = 0;
  };
  static Result<Decoded> Decode(const std::string& path);

  std::string _path;
  mutable State _state = State::Unread;
  mutable Decoded _decoded;
  mutable std::string _error;
};

}  // namespace engine
