/*
 * Reads a clip's figures from its file on first demand and keeps the outcome, good or bad, until
 * the path changes. The getters go through info(), which calls Load(); that probes the file and
 * stores either the figures or an error, along with the state.
 */
#include "engine/video/VideoClip.h"

#include <fmt/format.h>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/core/DataAsset.h"
#include "engine/core/MediaDirectory.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Result.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

VideoClip::VideoClip(std::string name, std::string path) : DataAsset(std::move(name)), _path(std::move(path)) {}

void VideoClip::setPath(std::string path) {
  _path = std::move(path);
  _state = State::Unread;
  _info = {};
  _error.clear();
}

std::filesystem::path VideoClip::resolvedPath() const { return MediaDirectory::Resolve(_path); }

bool VideoClip::Load() const {
  // A failed read counts as an answer too, so a bad file is probed and logged once rather than at
  // each query. The paths are compared because VisitFields can change _path without passing
  // through setPath, which leaves _state as it was.
  if (_state != State::Unread && _readPath == _path) return _state == State::Loaded;
  _readPath = _path;
  if (_path.empty()) {
    _error = "no file path";
  } else if (Result<VideoInfo> probe = VideoDecoder::Probe(resolvedPath().string())) {
    _info = *probe;
    _state = State::Loaded;
    return true;
  } else {
    _error = probe.error();
  }
  _info = {};
  _state = State::Failed;
  PlatformLog::Error(fmt::format("VideoClip '{}': {}", name(), _error));
  return false;
}

const VideoInfo& VideoClip::info() const {
  Load();
  return _info;
}
double VideoClip::length() const { return info().length; }
int64_t VideoClip::frameCount() const { return info().frameCount; }
double VideoClip::frameRate() const { return info().frameRate; }
int VideoClip::width() const { return info().width; }
int VideoClip::height() const { return info().height; }

void VideoClip::VisitFields(FieldVisitor& v) { v.Field("path", _path); }

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::VideoClip)
