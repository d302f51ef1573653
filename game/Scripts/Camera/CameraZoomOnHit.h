#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class FollowZoom;
}
class BoneHit_Event;

namespace ov_thudder::Scripts::Camera {

// Zooms the follow camera in while hit videos play: the follow-zoom width is 50, drops to 10
// at every BoneHit_Event and returns to 50 two seconds of real time after the latest one (slow
// motion does not lengthen the zoom).
class CameraZoomOnHit : public engine::Behaviour {
 public:
  static constexpr float kNormalWidth = 50;
  static constexpr float kZoomedWidth = 10;
  static constexpr float kZoomSeconds = 2;

  engine::Handle<engine::FollowZoom> _followZoom;
  engine::TweenHandle _zoomTween;

  void OnBoneHit(const BoneHit_Event& e);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscriptions<1> _subscriptions;
};

}  // namespace ov_thudder::Scripts::Camera
