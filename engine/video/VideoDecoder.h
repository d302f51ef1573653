#pragma once
#include <cstdint>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace engine {

class RenderTexture;

// What a clip file holds, read from its container without decoding.
struct VideoInfo {
  int width = 0;
  int height = 0;
  double frameRate = 0;    // frames a second
  int64_t frameCount = 0;  // packets of the video stream: one per shown frame
  double length = 0;       // seconds: frameCount ÷ frameRate
};

// Decodes one clip file frame by frame on the calling thread (FFmpeg). Packets and frames are
// allocated once and reused, so stepping through a clip allocates nothing of ours.
class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Reads the container's header and counts the video packets. False with `error` set.
  static bool Probe(const std::string& path, VideoInfo& info, std::string& error);

  // Opens `path` for decoding; the next DecodeNext() gives frame 0. False with `error` set.
  bool Open(const std::string& path, std::string& error);
  void Close();
  bool isOpen() const { return _format != nullptr; }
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
  AVFormatContext* _format = nullptr;
  AVCodecContext* _codec = nullptr;
  AVPacket* _packet = nullptr;
  AVFrame* _frame = nullptr;
  SwsContext* _sws = nullptr;
  int _stream = -1;
  int64_t _decoded = 0;
  bool _draining = false;  // the container is exhausted; the codec gives its last frames
  bool _ended = false;
  bool _warned = false;
  std::string _path;
};

}  // namespace engine
