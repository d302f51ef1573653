#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

namespace engine {

// What a recorded clip is: picture size and rate, and the bit rates of its two streams.
struct ClipFormat {
  int width = 540;
  int height = 960;
  int framesPerSecond = 30;
  int64_t videoBitRate = 2'500'000;  // bits per second
  int64_t audioBitRate = 96'000;
  // VP9 ("libvpx-vp9") or VP8 ("libvpx").
  std::string videoEncoder = "libvpx-vp9";
  // Without a sound stream, WriteAudio fails.
  bool sound = true;
  // Pictures of 3 bytes a pixel (RGB) instead of 4 (RGBA).
  bool rgb = false;
  // The same pictures give the same file, byte for byte: one encoder thread at its best
  // quality, one key frame at the start, no version strings. Else tuned for speed.
  bool reproducible = false;
};

// Encodes RGBA pictures and stereo float sound (48 kHz) into a WebM file: VP9 video (libvpx,
// tuned for speed) and Opus sound (libopus), or what ClipFormat asks for instead (the clip
// generator writes silent, reproducible VP8 from RGB). One thread at a time. The file appears under its
// name only when Close succeeds: until then it is written beside it with ".part" appended,
// and a clip that fails or is abandoned leaves nothing behind.
class ClipEncoder {
 public:
  static constexpr int kSampleRate = 48000;

  ClipEncoder() = default;
  ~ClipEncoder();
  ClipEncoder(const ClipEncoder&) = delete;
  ClipEncoder& operator=(const ClipEncoder&) = delete;

  // False with error() naming the file and the reason (a folder that cannot be written,
  // an FFmpeg without the encoders).
  bool Open(const std::filesystem::path& path, const ClipFormat& format);
  // One picture of width × height × 4 bytes (3 for an RGB format), rows from the top down.
  bool WriteVideo(const uint8_t* pixels);
  // `frames` interleaved stereo sample frames.
  bool WriteAudio(const float* stereo, int frames);
  // Flushes both encoders, finishes the file and gives it its name.
  bool Close();
  // Drops the clip under way (its temporary file is removed).
  void Abort();

  const std::string& error() const { return _error; }
  int64_t videoFrames() const { return _videoPts; }
  // Sample frames of sound written so far.
  int64_t audioFrames() const { return _audioPts + _pendingFrames; }
  // The largest sample magnitude written, to tell a silent clip.
  float peak() const { return _peak; }

 private:
  bool Fail(const std::string& what, int code);
  bool OpenVideo();
  bool OpenAudio();
  bool EncodeAudioFrame(int frames);
  bool Drain(AVCodecContext* enc, AVStream* stream, bool flushing);
  void Release();

  ClipFormat _format;
  std::filesystem::path _path, _temp;
  std::string _error;
  AVFormatContext* _out = nullptr;
  AVCodecContext* _video = nullptr;
  AVCodecContext* _audio = nullptr;
  AVStream* _videoStream = nullptr;
  AVStream* _audioStream = nullptr;
  AVFrame* _picture = nullptr;
  AVFrame* _sound = nullptr;
  AVPacket* _packet = nullptr;
  SwsContext* _sws = nullptr;
  std::vector<float> _pending;  // sound waiting for a whole encoder frame
  int _pendingFrames = 0;
  int64_t _videoPts = 0;
  int64_t _audioPts = 0;
  float _peak = 0;
  bool _headerWritten = false;
};

}  // namespace engine
