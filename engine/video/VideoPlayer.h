#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

class RenderTexture;
class VideoClip;

// Plays a VideoClip into a RenderTexture at the clip's own speed in real time: slow motion
// does not stretch a video (it follows the unscaled frame step). Frames are decoded on the
// main thread as they fall due, in Update; a long frame decodes the frames it skipped but
// converts only the last into the target.
//
// Play() shows frame 0 at once; time runs from the next frame on. A clip that is not looping
// stops on its last frame once its length has passed (isPlaying() turns false; the target
// keeps the last picture); a looping one starts again from frame 0. Disabling the component
// stops it.
//
// The player holds a shared reference to its target (see RenderTexture): the target lives at
// least as long as it is the player's output.
//
// A run that shows no pictures (headless) turns picture decoding off for every player: clips
// still open, play, loop and end at the same times with the same frame indices, but no frame
// is decoded and targets are left as they are.
class VideoPlayer : public Behaviour {
 public:
  static void SetDecodePictures(bool on) { s_decodePictures = on; }
  static bool decodePictures() { return s_decodePictures; }

  VideoPlayer();
  ~VideoPlayer() override;

  VideoClip* clip() const { return _clip; }
  // A different clip stops the one playing.
  void setClip(VideoClip* clip);

  const std::shared_ptr<RenderTexture>& targetTexture() const { return _target; }
  // The current frame is drawn into a new target at once.
  void setTargetTexture(std::shared_ptr<RenderTexture> target);

  bool isLooping() const { return _looping; }
  void setLooping(bool looping) { _looping = looping; }

  // Starts the clip from its first frame; does nothing while it is already playing. A missing
  // clip or an unreadable file is logged and nothing plays.
  void Play();
  // Stops and rewinds to the start; the target keeps its picture.
  void Stop();
  bool isPlaying() const { return _playing; }

  // Seconds into the clip.
  double time() const { return _time; }
  // Index of the frame in the target, −1 before the first.
  int64_t frame() const { return _frame; }
  // Times the clip wrapped around while looping.
  int64_t loopCount() const { return _loops; }
  // The clip's length, frames and rate (0 without a readable clip).
  double length() const;
  int64_t frameCount() const;
  double frameRate() const;

  void Update() override;
  void OnDisable() override;
  // Stored fields: "clip", "isLooping".
  void VisitFields(FieldVisitor& v) override;

 private:
  int64_t FrameAt(double seconds) const;
  // Decodes up to frame `index` and draws it into the target.
  void AdvanceTo(int64_t index);
  void Present();
  bool OpenClip();

  static inline bool s_decodePictures = true;

  VideoClip* _clip = nullptr;  // an asset: it lives as long as the run
  std::shared_ptr<RenderTexture> _target;
  VideoDecoder _decoder;
  bool _looping = false;
  bool _playing = false;
  double _time = 0;
  int64_t _frame = -1;
  int64_t _loops = 0;
  int64_t _startedOnFrame = -1;
};

}  // namespace engine
