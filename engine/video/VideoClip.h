#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

// A video file known by name. The file is read lazily: the first question about the clip
// (length, frames, size) opens its container and counts its frames; a file that cannot be
// read is reported once in the log, and the clip then reads as empty (length 0, no frames).
//
// Relative paths are read from the media directory (MediaDirectory).
class VideoClip : public DataAsset {
 public:
  explicit VideoClip(std::string name = {}, std::string path = {});

  const std::string& path() const { return _path; }
  // A new path forgets what was read from the old one.
  void setPath(std::string path);
  // The path that is opened: absolute, or the base directory joined with the path.
  std::filesystem::path resolvedPath() const;

  // Reads the file's header now if it was not read yet. False when it cannot be read.
  bool Load() const;
  bool isLoaded() const { return _state == State::Loaded && _readPath == _path; }
  // Why the file could not be read; empty otherwise.
  const std::string& error() const { return _error; }

  double length() const;
  int64_t frameCount() const;
  double frameRate() const;
  int width() const;
  int height() const;
  const VideoInfo& info() const;

  // Stored field: "path".
  void VisitFields(FieldVisitor& v) override;

 private:
  enum class State { Unread, Loaded, Failed };
  std::string _path;
  // The path the figures were read from: a path changed by the data layer is read anew.
  mutable std::string _readPath;
  mutable State _state = State::Unread;
  mutable VideoInfo _info;
  mutable std::string _error;
};

}  // namespace engine
