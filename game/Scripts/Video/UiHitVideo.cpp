/*
 * Plays one clip in a pooled picture and hands the picture back afterwards. Set starts the video
 * and a timer; that timer, or the one FastForward puts in its place, runs End, which reports
 * completion, shrinks the picture, releases the texture and returns it to the pool. _waitToDestroy
 * holds the pending timer, and the start time and clip length tell FastForward whether the video
 * is still running.
 */
#include "game/Scripts/Video/UiHitVideo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/routines/Scheduler.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "game/Scripts/Video/UIHitVideoPool.h"

void UiHitVideo::Awake() {
  if (engine::Image* i = _image.get()) i->setEnabled(false);
}

void UiHitVideo::Set(const std::shared_ptr<engine::RenderTexture>& texture, engine::VideoClip* clip,
                     Completion onVideoComplete) {
  if (engine::Image* i = _image.get()) {
    i->setEnabled(true);
    i->setTexture(texture);
  }
  if (engine::VideoPlayer* p = _videoPlayer.get()) {
    p->setTargetTexture(texture);
    p->setClip(clip);
    p->Play();
  }
  _onComplete = std::move(onVideoComplete);
  _timeStarted = static_cast<float>(engine::Time::realtimeSinceStartup());
  // Without a clip the length is 0, so the end is scheduled with no delay.
  _videoClipLength = clip ? static_cast<float>(clip->length()) : 0.0f;
  engine::Handle<UiHitVideo> self = this;
  // A timer still pending from an earlier Set would end the new video too soon.
  _waitToDestroy.Kill();
  _waitToDestroy = engine::Scheduler::Get().DelayRealtime(
      _videoClipLength,
      [self] {
        if (UiHitVideo* v = self.get()) v->End();
      },
      gameObject());
}

void UiHitVideo::FastForward() {
  // Past the clip's length End has run or is due, and another timer would run it twice. A 3 s clip
  // cut at 1 s ends at 1.5 s; a call at 3.2 s changes nothing.
  if (engine::Time::realtimeSinceStartup() - _timeStarted >= _videoClipLength) return;
  _waitToDestroy.Kill();
  engine::Handle<UiHitVideo> self = this;
  _waitToDestroy = engine::Scheduler::Get().DelayRealtime(
      kFastForwardSeconds,
      [self] {
        if (UiHitVideo* v = self.get()) v->End();
      },
      gameObject());
}

void UiHitVideo::End() {
  // Reported before the shrink, so the owner stops treating this picture as current while it is
  // still shrinking.
  if (_onComplete) _onComplete(this);
  engine::Handle<UiHitVideo> self = this;
  engine::Tween::Scale(transform(), 0.0f, kShrinkSeconds).SetEase(engine::Ease::OutBack).OnComplete([self] {
    UiHitVideo* v = self.get();
    if (!v) return;
    // Released before the insertion, because from then on the pool may hand the picture out again.
    v->ReleaseTexture();
    if (v->_uiHitVideoPool) v->_uiHitVideoPool->InsertObject(v);
  });
}

void UiHitVideo::ReleaseTexture() {
  if (engine::Image* i = _image.get()) {
    i->setTexture(nullptr);
    i->setEnabled(false);
  }
  if (engine::VideoPlayer* p = _videoPlayer.get()) {
    p->Stop();
    p->setTargetTexture(nullptr);
  }
}

void UiHitVideo::VisitFields(engine::FieldVisitor& v) {
  v.Field("_image", _image);
  v.Field("_videoPlayer", _videoPlayer);
  v.Field("_uiHitVideoPool", _uiHitVideoPool);
}

ENGINE_REGISTER_TYPE(UiHitVideo)
