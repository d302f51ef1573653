#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/video/ClipEncoder.h"

namespace engine {

// Writes a clip on a worker thread of its own, so the thread that makes the pictures never
// waits for the encoder. The pictures and their sound pass through a fixed ring of slots made
// at Start, so submitting copies into memory that already exists and allocates nothing.
//
// Submit hands over one picture and the sound that goes with it; with every slot still being
// encoded it waits (`wait`) or returns false at once, the picture dropped and counted. Finish
// waits for the slots to be encoded, then closes the file; a failure of the encoder stops the
// recording, and Finish (like error()) reports it.
class ClipRecorder {
 public:
  static constexpr int kSlots = 8;
  // Sound per picture at most (a tenth of a second); more is cut off.
  static constexpr int kMaxAudioFramesPerPicture = ClipEncoder::kSampleRate / 10;

  ClipRecorder() = default;
  ~ClipRecorder();
  ClipRecorder(const ClipRecorder&) = delete;
  ClipRecorder& operator=(const ClipRecorder&) = delete;

  // Opens the file (on this thread, so that a folder that cannot be written is told at once)
  // and starts the worker. False with error() set.
  bool Start(const std::filesystem::path& path, const ClipFormat& format);
  // `rgba`: width × height × 4 bytes; `stereo`: `audioFrames` interleaved sample frames.
  bool Submit(const uint8_t* rgba, const float* stereo, int audioFrames, bool wait);
  // Encodes what is left and finishes the file. False with error() set.
  bool Finish();
  // Stops at once; the unfinished file is removed.
  void Abort();

  int64_t submitted() const { return _submitted; }
  int64_t encoded() const { return _encoded.load(); }
  int64_t dropped() const { return _dropped; }
  float peak() const { return _encoder.peak(); }
  std::string error() const;

 private:
  struct Slot {
    std::vector<uint8_t> rgba;
    std::vector<float> audio;
    int audioFrames = 0;
  };
  void Work();
  void Stop(bool finish);

  ClipEncoder _encoder;
  std::vector<Slot> _slots;
  mutable std::mutex _mutex;
  std::condition_variable _changed;
  size_t _head = 0;   // next slot to encode
  size_t _count = 0;  // slots waiting to be encoded
  bool _closing = false;
  bool _abandon = false;  // closing without encoding what is left
  bool _failed = false;
  std::string _error;
  std::thread _worker;
  size_t _pictureBytes = 0;
  int64_t _submitted = 0;
  int64_t _dropped = 0;
  std::atomic<int64_t> _encoded{0};
};

}  // namespace engine
