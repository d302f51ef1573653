#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Result.h"
#include "engine/video/VideoInfo.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace engine {

class RenderTexture;

// Decodes one clip file frame by frame on the calling thread (FFmpeg). Packets and frames are
// allocated once and reused, so stepping through a clip allocates nothing of ours.
//
// The browser build decodes with the page's video element instead (VideoDecoderWeb.cpp): the
// container is read by WebmProbe, frames are stepped by count as here, and ConvertTo hands
// the target the element, whose newest picture the frontend copies into the target's
// texture; the element plays in real time, kept to the frame the player asks for.
class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Reads the container's header and counts the video packets.
  static Result<VideoInfo> Probe(const std::string& path);

  // Opens `path` for decoding; the next DecodeNext() gives frame 0.
  Result<void> Open(const std::string& path);
  void Close();
  bool isOpen() const;
  const std::string& path() const { return _path; }

  // Decodes the next frame in presentation order. False at the end of the stream. Damaged
  // packets are skipped with one warning per opening.
  bool DecodeNext();
  // Back before frame 0 (seeks, or reopens when the container cannot seek).
  bool Rewind();
  // Frames decoded since the opening or the last rewind; the current frame is this − 1.
  int64_t framesDecoded() const { return _decoded; }

  // Converts the current frame to RGBA into `target`, scaled to the target's size.
  void ConvertTo(RenderTexture& target);

 private:
#ifdef __EMSCRIPTEN__
  int _element = 0;  // the page's video element (an id of web/video.js; 0 when closed)
  VideoInfo _info;
#else
  AVFormatContext* _format = nullptr;
  AVCodecContext* _codec = nullptr;
  AVPacket* _packet = nullptr;
  AVFrame* _frame = nullptr;
  SwsContext* _sws = nullptr;
  int _stream = -1;
  bool _draining = false;  // the container is exhausted; the codec gives its last frames
  bool _ended = false;
  bool _warned = false;
#endif
  int64_t _decoded = 0;
  std::string _path;
};

}  // namespace engine
