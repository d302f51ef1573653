#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"
#include "engine/data/FieldVisitor.h"
#include "engine/video/VideoClip.h"
#include "game/Systems/Core/Events/BodyPart.h"

class BodyPartEvent;
class UiHitVideo;
class UIHitVideoPool;
namespace engine {
class RectTransform;
}

// The hit videos of the play screen. A request for a body part (`_onBodyVideoTriggered`) is
// ignored during the cooldown (`_hitCooldownDuration` seconds of game time after each accepted
// video), while the same body part's video is still showing, or when `_videos` has no entry
// for the part (then no cooldown starts). An accepted request raises BoneHit_Event, starts the
// cooldown, takes a picture from the pool and pulses it to 1.4 and back in 0.2 s, pushes the
// picture still showing to x = -135 (0.5 s) and cuts it to 0.5 more seconds, and plays one of
// the entry's clips, picked uniformly, into a new 256 × 256 render target. An entry without
// clips is a content fault and shows nothing. The clips' files are read when the player
// wakes, so that a hit opens no file it has not seen.
class HitVideoPlayer : public engine::Behaviour {
 public:
  struct HitVideo {
    BodyPart bodyPart = BodyPart::Head;
    std::vector<engine::VideoClip*> video;
    void VisitFields(engine::FieldVisitor& v) {
      v.Field("bodyPart", bodyPart);
      v.Field("video", video);
    }
  };
  static constexpr int kTargetSize = 256;
  static constexpr int kTargetDepthBits = 16;
  static constexpr float kPulseScale = 1.4f;
  static constexpr float kPulseSeconds = 0.1f;
  static constexpr float kPushedX = -135;
  static constexpr float kPushSeconds = 0.5f;

  void OnBodyPartVideoTriggered(BodyPart bodyPart);

  UiHitVideo* currentVideo() const { return _currentVideo.get(); }
  bool canShowAnotherVideo() const { return _canShowAnotherVideo; }
  const std::vector<HitVideo>& videos() const { return _videos; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  std::vector<HitVideo> _videos;
  BodyPartEvent* _onBodyVideoTriggered = nullptr;
  engine::Handle<engine::RectTransform> _parent;
  float _hitCooldownDuration = 0.5f;
  UIHitVideoPool* _uiHitVideoPool = nullptr;
  engine::Handle<UiHitVideo> _currentVideo;
  BodyPart _currentBodyPart = BodyPart::Head;
  bool _canShowAnotherVideo = true;
  engine::Subscriptions<1> _subscriptions;
};
