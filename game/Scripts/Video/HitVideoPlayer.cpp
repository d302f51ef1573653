/*
 * Turns body-part hit events into videos on the screen. Awake loads the clips and fills the pool,
 * OnEnable subscribes the handler, and an accepted hit passes through the cooldown flag, the pool
 * and the picture's Set. _currentVideo and _currentBodyPart remember the newest picture; the
 * callback handed to Set clears the handle when that picture ends, which lets the same part show
 * again.
 */
#include "game/Scripts/Video/HitVideoPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/routines/Scheduler.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "engine/video/VideoClip.h"
#include "game/Scripts/Video/UIHitVideoPool.h"
#include "game/Scripts/Video/UiHitVideo.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/Events/BodyPartEvent.h"
#include "game/Systems/Core/Log.h"

using Orvane::Systems::Utility::Log;

void HitVideoPlayer::Awake() {
  _canShowAnotherVideo = true;
  // Each clip's file is read now, with the screen, rather than in the frame of its first hit.
  for (const HitVideo& v : _videos)
    for (engine::VideoClip* clip : v.video)
      if (clip) clip->Load();
  if (!_uiHitVideoPool) {
    Log::Error("HitVideoPlayer on '" + gameObject()->name() + "': _uiHitVideoPool is not set");
    return;
  }
  _uiHitVideoPool->Initialize(1, _parent.get());
  _uiHitVideoPool->InsertAll();
}

void HitVideoPlayer::OnEnable() {
  if (_onBodyVideoTriggered)
    _subscriptions.Add<&HitVideoPlayer::OnBodyPartVideoTriggered>(*_onBodyVideoTriggered, this);
}

void HitVideoPlayer::OnDisable() { _subscriptions.Clear(); }

void HitVideoPlayer::OnBodyPartVideoTriggered(BodyPart bodyPart) {
  // The part is compared only while _currentVideo still resolves, so the initial Head in
  // _currentBodyPart does not block a first hit on the head.
  if (!_canShowAnotherVideo || (_currentVideo && _currentBodyPart == bodyPart)) return;
  const HitVideo* entry = nullptr;
  // The first entry for a part wins; clips in a second entry for the same part are not picked.
  for (const HitVideo& v : _videos)
    if (v.bodyPart == bodyPart) {
      entry = &v;
      break;
    }
  // The returns from here down to the event leave _canShowAnotherVideo true, so a request that
  // cannot be served starts no cooldown.
  if (!entry) return;
  if (entry->video.empty()) {
    Log::Error("HitVideoPlayer on '" + gameObject()->name() + "': the entry of body part " +
               std::to_string(static_cast<int>(bodyPart)) + " has no clip");
    return;
  }
  if (!_uiHitVideoPool) return;  // reported at creation

  Orvane::Thudder::Scripts::Events::EventManager::Raise(BoneHit_Event{});
  _canShowAnotherVideo = false;
  // Both callbacks capture this handle and test it when they run, since the player may be gone by
  // then.
  engine::Handle<HitVideoPlayer> self = this;
  engine::Scheduler::Get().Delay(
      _hitCooldownDuration,
      [self] {
        if (HitVideoPlayer* p = self.get()) p->_canShowAnotherVideo = true;
      },
      gameObject());

  UiHitVideo* picture = _uiHitVideoPool->GetObject();
  if (!picture) return;  // the pool reported why
  // kPulseSeconds is the length of one leg: two yoyo loops of 0.1 s go up and come back.
  engine::Tween::Scale(picture->transform(), kPulseScale, kPulseSeconds).SetLoops(2, engine::LoopType::Yoyo);
  // The old picture is pushed and cut before _currentVideo is overwritten below, because that
  // handle is the way to reach it.
  if (UiHitVideo* current = _currentVideo.get()) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(current->transform()))
      engine::UiTweens::AnchorPosX(rect, kPushedX, kPushSeconds).SetLink(gameObject());
    current->FastForward();
  }
  _currentVideo = picture;
  _currentBodyPart = bodyPart;
  std::shared_ptr<engine::RenderTexture> target =
      engine::RenderTexture::Create(kTargetSize, kTargetSize, kTargetDepthBits);
  // The index relies on Range leaving out its upper bound: three clips give 0, 1 or 2. Empty lists
  // were turned away above, so there is at least index 0.
  engine::VideoClip* clip =
      entry->video[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(entry->video.size())))];
  picture->Set(target, clip, [self](UiHitVideo* v) {
    HitVideoPlayer* p = self.get();
    // A replaced picture ends after its successor has started. If B pushed A aside, A's end finds
    // B here and must leave it, or B's part could be requested again while B still shows.
    if (p && p->_currentVideo.get() == v) p->_currentVideo.Reset();
  });
}

void HitVideoPlayer::VisitFields(engine::FieldVisitor& v) {
  v.Field("_videos", _videos);
  v.Field("_onBodyVideoTriggered", _onBodyVideoTriggered);
  v.Field("_parent", _parent);
  v.Field("_hitCooldownDuration", _hitCooldownDuration);
  v.Field("_uiHitVideoPool", _uiHitVideoPool);
}

ENGINE_REGISTER_TYPE(HitVideoPlayer)
ENGINE_REGISTER_TYPE_CHECK(HitVideoPlayer, [](HitVideoPlayer& p, engine::ContentCheckContext& ctx) {
  if (p.videos().empty()) ctx.Fault(&p, "_videos is empty: no hit would ever show a video");
  for (const HitVideoPlayer::HitVideo& v : p.videos())
    if (v.video.empty())
      ctx.Fault(&p, "the entry of body part " + std::to_string(static_cast<int>(v.bodyPart)) +
                        " has no clip: list at least one");
})
