#pragma once
#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"

namespace engine {

class VirtualCamera;

// A component that adjusts the state of the VirtualCamera on the same object after the camera
// has placed itself, every frame the camera is shown while the extension is enabled.
class VirtualCameraExtension : public Component {
 public:
  VirtualCameraExtension();
  // `snap`: the camera jumps to its place this frame, so no damping applies.
  virtual void PostPipeline(VirtualCamera& vcam, CameraState& state, float dt, float aspect, bool snap) = 0;
};

}  // namespace engine
