#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

namespace clips {

struct ClipFormat {
  int width = 256;
  int height = 256;
  int framesPerSecond = 24;
  int64_t bitRate = 200'000;  // bits per second
};

// Encodes RGB frames into a VP8 clip in a WebM file. The output is reproducible: one thread,
// no alternate reference frames, and no version strings in the file.
class ClipWriter {
 public:
  ClipWriter() = default;
  ~ClipWriter();
  ClipWriter(const ClipWriter&) = delete;
  ClipWriter& operator=(const ClipWriter&) = delete;

  // Creates `path`. False with error() on failure.
  bool Open(const std::string& path, const ClipFormat& format);
  // One frame of width × height × 3 bytes, rows top down.
  bool Write(const std::vector<uint8_t>& rgb);
  // Flushes the encoder and finishes the file.
  bool Close();
  const std::string& error() const { return _error; }

 private:
  bool Fail(const std::string& what, int code);
  bool Drain(bool flushing);
  void Release();

  ClipFormat _format;
  std::string _path;
  std::string _error;
  AVFormatContext* _out = nullptr;
  AVCodecContext* _enc = nullptr;
  AVStream* _stream = nullptr;
  AVFrame* _frame = nullptr;
  AVPacket* _packet = nullptr;
  SwsContext* _sws = nullptr;
  int64_t _nextPts = 0;
  bool _headerWritten = false;
};

}  // namespace clips
