/*
 * Narrows the follow zoom at a bone hit and widens it again through a delayed tween call. The
 * pending call is kept in `_zoomTween`, so that the next hit can replace it.
 */
#include "game/Scripts/Camera/CameraZoomOnHit.h"

#include "engine/camera/FollowZoom.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"

using Orvane::Thudder::Scripts::Events::EventManager;

namespace ov_thudder::Scripts::Camera {

void CameraZoomOnHit::Awake() {
  _followZoom = GetComponent<engine::FollowZoom>();
  if (engine::FollowZoom* zoom = _followZoom.get()) zoom->setWidth(kNormalWidth);
}

void CameraZoomOnHit::OnEnable() {
  _subscriptions.Add<&CameraZoomOnHit::OnBoneHit>(EventManager::Channel<BoneHit_Event>(), this);
}

void CameraZoomOnHit::OnDisable() { _subscriptions.Clear(); }

void CameraZoomOnHit::OnBoneHit(const BoneHit_Event&) {
  // Without this the earlier call would still fire: after hits at 0 s and 1.5 s the width would
  // return at 2 s instead of 3.5 s.
  _zoomTween.Kill();
  engine::FollowZoom* zoom = _followZoom.get();
  if (!zoom) return;
  zoom->setWidth(kZoomedWidth);
  // The callback keeps a handle, not the raw pointer, because the component may be destroyed
  // during the wait.
  engine::Handle<engine::FollowZoom> target = zoom;
  _zoomTween = engine::Tween::DelayedCall(kZoomSeconds,
                                          [target] {
                                            if (engine::FollowZoom* z = target.get()) z->setWidth(kNormalWidth);
                                          })
                   .SetTimeScaleIndependent()
                   .SetLink(gameObject());
}

}  // namespace ov_thudder::Scripts::Camera

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::Camera::CameraZoomOnHit)
