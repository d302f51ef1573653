#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routines/InlineFunction.h"
#include "engine/routines/RoutineHandle.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"

class UIHitVideoPool;
namespace engine {
class RenderTexture;
class VideoClip;
}  // namespace engine

// One pooled hit-video picture. Set shows the render target in the image, plays the clip into
// it and schedules the end after the clip's length in real time (tied to the picture's
// object). FastForward cuts a video that has not reached its length to 0.5 more seconds of
// real time. The end calls the completion callback, shrinks the picture to 0 over 0.3 s
// (out-back, game time) and then puts it back into the pool; from then on the picture no
// longer shows the render target and drops its references to it, so the target is released.
class UiHitVideo : public engine::Behaviour {
 public:
  using Completion = engine::InlineFunction<void(UiHitVideo*)>;
  static constexpr float kFastForwardSeconds = 0.5f;
  static constexpr float kShrinkSeconds = 0.3f;

  void Set(const std::shared_ptr<engine::RenderTexture>& texture, engine::VideoClip* clip, Completion onVideoComplete);
  void FastForward();

  engine::Image* image() const { return _image.get(); }
  engine::VideoPlayer* videoPlayer() const { return _videoPlayer.get(); }
  const engine::RoutineHandle& waitToDestroy() const { return _waitToDestroy; }

  void Awake() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void End();
  void ReleaseTexture();

  engine::Handle<engine::Image> _image;
  engine::Handle<engine::VideoPlayer> _videoPlayer;
  UIHitVideoPool* _uiHitVideoPool = nullptr;
  engine::RoutineHandle _waitToDestroy;
  Completion _onComplete;
  float _timeStarted = 0;
  float _videoClipLength = 0;
};
