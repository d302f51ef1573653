#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;
class VirtualCamera;

// Shows the live virtual camera through the real Camera on the same object. Every LateUpdate it
// picks the live camera (see VirtualCamera), updates it, and writes the camera's position,
// rotation, field of view and clip planes.
//
// When the live camera changes it blends from the old one to the new one with the custom blend
// for that pair, else the default blend. An old camera that is still active keeps moving during
// the blend; one that was deactivated or destroyed is held where it was last shown. A change
// during a blend starts a new blend from the picture reached so far. On the frame of the change
// the picture is the old camera's; the new camera's weight then rises with the blend's time.
// Blends run in game time unless ignoreTimeScale is set. Without an active virtual camera the
// real camera stays where it is, and the next camera to come on cuts in.
class CameraBrain : public Component {
 public:
  const CameraBlendDefinition& defaultBlend() const { return _defaultBlend; }
  void setDefaultBlend(CameraBlendDefinition b) { _defaultBlend = b; }
  std::vector<CameraCustomBlend>& customBlends() { return _customBlends; }
  bool ignoreTimeScale() const { return _ignoreTimeScale; }
  void setIgnoreTimeScale(bool v) { _ignoreTimeScale = v; }

  // The blend for a change from `from` to `to` (camera object names): the exact pair, else
  // "*" → to, else from → "*", else the default.
  CameraBlendDefinition LookupBlend(std::string_view from, std::string_view to) const;

  // The live virtual camera as of the latest update.
  VirtualCamera* activeVirtualCamera() const;
  bool isBlending() const { return _blending; }
  // The new camera's weight in the running blend (1 when not blending).
  float blendWeight() const;
  float blendElapsed() const { return _blending ? _blendElapsed : 0.0f; }
  float blendDuration() const { return _blending ? _blend.time : 0.0f; }
  const CameraState& outputState() const { return _output; }
  // What the view is about: the live camera's follow target, else the last follow target a
  // live camera had (a camera that stops following keeps looking at the same thing); null
  // once that object is gone. The frontend keeps it in sight (SceneDrawer).
  Transform* focus() const { return _focus.get(); }
  Camera* outputCamera() const;

  // One update with a step of `dt` seconds (LateUpdate calls it with the frame's step).
  void ManualUpdate(float dt);

  void LateUpdate() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  CameraBlendDefinition _defaultBlend;
  std::vector<CameraCustomBlend> _customBlends;
  bool _ignoreTimeScale = false;

  ObjectId _live;
  Handle<Transform> _focus;
  std::string _liveName;
  CameraState _liveState;
  bool _hasOutput = false;
  bool _blending = false;
  CameraBlendDefinition _blend;
  float _blendElapsed = 0;
  ObjectId _from;  // the old camera while it is still shown, else empty
  CameraState _fromState;
  CameraState _output;
};

}  // namespace engine
