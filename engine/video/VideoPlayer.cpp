/*
 * Keeps a clip's playing time and turns it into frame indices that the decoder is brought up to.
 * Play opens or rewinds the clip and shows frame 0; each Update then adds the unscaled step and
 * passes FrameAt's index to AdvanceTo, which decodes forward and presents the newest picture.
 * Going back is possible only by rewinding, so a loop rewinds the decoder before it advances
 * again.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Result.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/video/VideoClip.h"

namespace engine {

namespace {
// Frame boundaries fall on sums of float steps; a hair of slack keeps an exact boundary on
// the later frame.
constexpr double kBoundarySlack = 1e-6;
}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::setClip(VideoClip* clip) {
  if (clip == _clip) return;
  Stop();
  _clip = clip;
  // Marks that no picture of the new clip exists yet, so setTargetTexture does not draw the old
  // clip's frame into a new target.
  _frame = -1;
}

void VideoPlayer::setTargetTexture(std::shared_ptr<RenderTexture> target) {
  _target = std::move(target);
  if (_frame >= 0) Present();
}

double VideoPlayer::length() const {
  VideoClip* c = _clip;
  return c ? c->length() : 0.0;
}
int64_t VideoPlayer::frameCount() const {
  VideoClip* c = _clip;
  return c ? c->frameCount() : 0;
}
double VideoPlayer::frameRate() const {
  VideoClip* c = _clip;
  return c ? c->frameRate() : 0.0;
}

bool VideoPlayer::OpenClip() {
  VideoClip* c = _clip;
  const std::string owner = gameObject() ? gameObject()->name() : name();
  if (!c) {
    PlatformLog::Error(fmt::format("VideoPlayer on '{}': no clip to play", owner));
    return false;
  }
  if (!c->Load()) return false;  // the clip has logged why
  std::string path = c->resolvedPath().string();
  // Playing the same file again rewinds the open decoder and saves setting up the codec anew.
  if (_decoder.isOpen() && _decoder.path() == path) return _decoder.Rewind();
  if (Result<void> opened = _decoder.Open(path); !opened) {
    PlatformLog::Error(fmt::format("VideoPlayer on '{}': {}", owner, opened.error()));
    return false;
  }
  return true;
}

void VideoPlayer::Play() {
  if (_playing) return;
  if (!OpenClip()) return;
  _time = 0;
  _frame = -1;
  _loops = 0;
  AdvanceTo(0);
  if (_frame < 0) {
    PlatformLog::Error(fmt::format("VideoPlayer: '{}' gave no picture", _decoder.path()));
    return;
  }
  _playing = true;
  // An Update later in this same engine frame would add a step that passed before the clip began,
  // so it is skipped.
  _startedOnFrame = Time::frameCount();
}

void VideoPlayer::Stop() {
  _playing = false;
  _time = 0;
  _loops = 0;
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::VisitFields(FieldVisitor& v) {
  VideoClip* before = _clip;
  v.Field("clip", _clip);
  v.Field("isLooping", _looping);
  // A clip replaced from data stops the one playing, as setClip does.
  if (_clip != before && _playing) {
    Stop();
    _frame = -1;
  }
}

int64_t VideoPlayer::FrameAt(double seconds) const {
  const int64_t last = frameCount() - 1;
  // At 30 frames a second, 0.0999999999 s gives 2.999999997; the slack lifts it past 3, so frame 3
  // is chosen and not frame 2.
  auto index = static_cast<int64_t>(std::floor(seconds * frameRate() + kBoundarySlack));
  return index < 0 ? 0 : (index > last ? last : index);
}

// Only moves forward: an index at or before the current frame changes nothing. From frame 3 to 6
// it decodes 4, 5 and 6 but presents once.
void VideoPlayer::AdvanceTo(int64_t index) {
  if (!s_decodePictures) {
    _frame = std::max(_frame, std::min(index, frameCount() - 1));
    return;
  }
  bool advanced = false;
  while (_decoder.framesDecoded() - 1 < index && _decoder.DecodeNext()) advanced = true;
  if (!advanced) return;
  _frame = _decoder.framesDecoded() - 1;
  Present();
}

void VideoPlayer::Present() {
  if (_target && _decoder.framesDecoded() > 0) _decoder.ConvertTo(*_target);
}

void VideoPlayer::Update() {
  if (!_playing || Time::frameCount() == _startedOnFrame) return;
  _time += Time::unscaledDeltaTime();
  const double len = length();
  if (_time + kBoundarySlack < len) {
    AdvanceTo(FrameAt(_time));
    return;
  }
  if (!_looping || len <= 0) {
    // A long step may jump past several frames at the end, so the last one is still brought up
    // before playing stops.
    AdvanceTo(frameCount() - 1);
    _time = len;
    _playing = false;
    return;
  }
  // Wrap around: the frames past the end start over from frame 0.
  double wraps = std::floor((_time + kBoundarySlack) / len);
  // With a length of 2 s, a time of 4.5 s counts 2 wraps and leaves 0.5 s. A time a hair under 2 s
  // counts as a wrap too and would leave a tiny negative rest, which the max turns into 0.
  _loops += static_cast<int64_t>(wraps);
  _time = std::max(0.0, _time - wraps * len);
  if (!s_decodePictures) {
    // Without decoding, AdvanceTo keeps the larger index, so the old one must go or the frame
    // would stay at the clip's end.
    _frame = -1;
  } else if (!_decoder.Rewind()) {
    _playing = false;
    return;
  }
  AdvanceTo(FrameAt(_time));
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::VideoPlayer)
