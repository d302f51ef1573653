// The browser build's decoder: the page's video element decodes the clip (web/video.js). The
// container is read here (WebmProbe) so that a clip's length and frame count are known at
// once, as natively; the element then plays in real time and the player's frame steps keep it
// in time (VideoDecoder.h).
#ifdef __EMSCRIPTEN__
#include "engine/video/VideoDecoder.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <utility>

#include "engine/core/PlatformLog.h"
#include "engine/render/RenderTexture.h"
#include "engine/video/WebmProbe.h"

// web/video.js
extern "C" {
int thudder_video_open(const char* bytes, int size, double length, double frameRate);
void thudder_video_show(int element, double seconds);
void thudder_video_rewind(int element);
void thudder_video_close(int element);
}

namespace engine {

namespace {

// Clips are short: a larger file is refused before it is read.
constexpr std::streamoff kMaxClipBytes = std::streamoff{64} << 20;

bool ReadClip(const std::string& path, std::string& bytes, VideoInfo& info, std::string& error) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = fmt::format("cannot open '{}': no such file", path);
    return false;
  }
  const std::streamoff size = in.tellg();
  if (size > kMaxClipBytes) {
    error = fmt::format("'{}' is larger than {} MB", path, kMaxClipBytes >> 20);
    return false;
  }
  in.seekg(0);
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  Result<VideoInfo> probe = WebmProbe::Read(bytes);
  if (!probe) {
    error = fmt::format("'{}': {}", path, probe.error());
    return false;
  }
  info = *probe;
  return true;
}

}  // namespace

VideoDecoder::VideoDecoder() = default;

VideoDecoder::~VideoDecoder() { Close(); }

bool VideoDecoder::isOpen() const { return _element != 0; }

Result<VideoInfo> VideoDecoder::Probe(const std::string& path) {
  std::string bytes, error;
  VideoInfo info;
  if (!ReadClip(path, bytes, info, error)) return Result<VideoInfo>::Failure(std::move(error));
  return info;
}

Result<void> VideoDecoder::Open(const std::string& path) {
  Close();
  std::string bytes, error;
  if (!ReadClip(path, bytes, _info, error)) return Result<void>::Failure(std::move(error));
  _element = thudder_video_open(bytes.data(), static_cast<int>(bytes.size()), _info.length, _info.frameRate);
  if (_element == 0) return Result<void>::Failure(fmt::format("'{}': the page cannot play video", path));
  _path = path;
  _decoded = 0;
  return {};
}

void VideoDecoder::Close() {
  if (_element) thudder_video_close(_element);
  _element = 0;
  _info = {};
  _decoded = 0;
  _path.clear();
}

bool VideoDecoder::DecodeNext() {
  if (!_element || _decoded >= _info.frameCount) return false;
  ++_decoded;
  return true;
}

bool VideoDecoder::Rewind() {
  if (!_element) return false;
  thudder_video_rewind(_element);
  _decoded = 0;
  return true;
}

void VideoDecoder::ConvertTo(RenderTexture& target) {
  if (!_element || _decoded == 0) return;
  thudder_video_show(_element, static_cast<double>(_decoded - 1) / _info.frameRate);
  target.ShowVideoElement(_element);
}

}  // namespace engine
#endif
