/*
 * Passes pictures and their sound from a submitting thread to the encoder on a worker thread,
 * through a ring of slots under one mutex. Submit fills the slot just past the counted ones and
 * Work empties the one at the head, while a single condition variable wakes both sides. Stop joins
 * the worker before Finish or Abort touches the encoder, so the two threads never use it at once.
 */
#ifndef __EMSCRIPTEN__
#include "engine/video/ClipRecorder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>

#include "engine/video/ClipEncoder.h"

namespace engine {

ClipRecorder::~ClipRecorder() { Abort(); }

bool ClipRecorder::Start(const std::filesystem::path& path, const ClipFormat& format) {
  Abort();
  _error.clear();
  _failed = _closing = _abandon = false;
  _head = _count = 0;
  _submitted = _dropped = 0;
  _encoded = 0;
  if (!_encoder.Open(path, format)) {
    _error = _encoder.error();
    return false;
  }
  _pictureBytes = static_cast<size_t>(format.width) * static_cast<size_t>(format.height) * 4;
  _slots.resize(kSlots);
  for (Slot& s : _slots) {
    s.rgba.resize(_pictureBytes);
    s.audio.resize(static_cast<size_t>(kMaxAudioFramesPerPicture) * 2);
  }
  _worker = std::thread([this] { Work(); });
  return true;
}

bool ClipRecorder::Submit(const uint8_t* rgba, const float* stereo, int audioFrames, bool wait) {
  std::unique_lock lock(_mutex);
  if (!_worker.joinable() || _failed || _closing) return false;
  if (_count == _slots.size()) {
    if (!wait) {
      ++_dropped;
      return false;
    }
    _changed.wait(lock, [&] { return _count < _slots.size() || _failed; });
    if (_failed) return false;
  }
  // The worker moves _head up by one and _count down by one together, so this sum still names the
  // same slot while the lock is released. With 8 slots, head 6 and count 3 give slot 1.
  Slot& slot = _slots[(_head + _count) % _slots.size()];
  lock.unlock();
  // The worker never touches a slot past the ones counted, so the copy needs no lock.
  std::copy(rgba, rgba + _pictureBytes, slot.rgba.begin());
  slot.audioFrames = std::clamp(audioFrames, 0, kMaxAudioFramesPerPicture);
  std::copy(stereo, stereo + ptrdiff_t{slot.audioFrames} * 2, slot.audio.begin());
  lock.lock();
  ++_count;
  ++_submitted;
  _changed.notify_all();
  return true;
}

void ClipRecorder::Work() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _changed.wait(lock, [&] { return _count > 0 || _closing; });
    // Closing alone does not end the loop: without _abandon the worker goes on until no slot is
    // left.
    if (_count == 0 || _abandon) return;
    Slot& slot = _slots[_head];
    lock.unlock();
    const bool ok = _encoder.WriteVideo(slot.rgba.data()) && _encoder.WriteAudio(slot.audio.data(), slot.audioFrames);
    lock.lock();
    if (!ok) {
      _failed = true;
      _error = _encoder.error();
      _changed.notify_all();
      return;
    }
    // The slot stays counted until it has been encoded, so Submit cannot refill it while the
    // encoder reads it unlocked.
    _head = (_head + 1) % _slots.size();
    --_count;
    ++_encoded;
    _changed.notify_all();
  }
}

void ClipRecorder::Stop(bool finish) {
  {
    std::lock_guard lock(_mutex);
    _closing = true;
    _abandon = !finish;
  }
  _changed.notify_all();
  if (_worker.joinable()) _worker.join();
}

bool ClipRecorder::Finish() {
  if (!_worker.joinable()) return false;
  Stop(true);
  if (_failed) return false;
  if (!_encoder.Close()) {
    _error = _encoder.error();
    _failed = true;
    return false;
  }
  return true;
}

void ClipRecorder::Abort() {
  Stop(false);
  _encoder.Abort();
}

std::string ClipRecorder::error() const {
  std::lock_guard lock(_mutex);
  return _error;
}

}  // namespace engine
#endif
