#pragma once
#include <cstdint>

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Transform;

// A camera placement that a CameraBrain can show. Cameras are switched by activating their
// objects: among the active ones the highest priority is live, the one activated last winning at
// equal priority.
//
// Each frame it is shown, the camera moves itself: with a follow target it goes to the target's
// position plus followOffset (world axes), each axis damped by `damping` seconds; with a look-at
// target it turns towards it (damped by lookAtDamping seconds), else it keeps its rotation.
// Without a follow target it stays where it is. The first frame after a frame in which it was not
// shown (just activated, or waiting behind another camera) it jumps to its place without damping.
// Extensions on the same object (follow zoom) adjust the result last.
class VirtualCamera : public Component {
 public:
  int priority() const { return _priority; }
  void setPriority(int p) { _priority = p; }
  Transform* follow() const;
  void setFollow(Transform* t);
  Transform* lookAt() const;
  void setLookAt(Transform* t);
  Vector3 followOffset() const { return _followOffset; }
  void setFollowOffset(Vector3 o) { _followOffset = o; }
  Vector3 damping() const { return _damping; }
  void setDamping(Vector3 d) { _damping = d; }
  float lookAtDamping() const { return _lookAtDamping; }
  void setLookAtDamping(float d) { _lookAtDamping = d; }
  LensSettings& lens() { return _lens; }
  const LensSettings& lens() const { return _lens; }

  // The result of the latest update.
  const CameraState& state() const { return _state; }
  // Places the camera for this frame (once per frame; later calls in the same frame keep the
  // first result). `aspect` is that of the real camera that shows it.
  const CameraState& UpdateCameraState(float dt, float aspect);

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  int32_t _priority = 10;
  Handle<Transform> _follow;
  Handle<Transform> _lookAt;
  Vector3 _followOffset{0, 0, -10};
  Vector3 _damping{1, 1, 1};
  float _lookAtDamping = 0;
  LensSettings _lens;
  CameraState _state;
  int64_t _lastUpdateFrame = -2;
};

}  // namespace engine
