/*
 * Turns the registry's live virtual camera into the real camera's placement. ManualUpdate compares
 * that camera with the one of the previous update, starts a blend through LookupBlend when they
 * differ, has the live camera place itself and mixes in the old picture by blendWeight. The change
 * must be handled before the live camera is updated, because _liveState then still holds the old
 * camera's last picture.
 */
#include "engine/camera/CameraBrain.h"

#include <string_view>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/math/Mathf.h"

ENGINE_REGISTER_TYPE(engine::CameraBrain)

namespace engine {

float CameraBlendDefinition::Weight(float t) const {
  t = Mathf::Clamp01(t);
  switch (style) {
    case CameraBlendStyle::Cut:
      return 1;
    case CameraBlendStyle::Linear:
      return t;
    case CameraBlendStyle::EaseInOut:
      // At t = 0.25 this gives 0.0625 · 2.5 = 0.15625; the slope is zero at both ends, so the
      // blend starts and stops softly.
      return t * t * (3 - 2 * t);
  }
  return t;
}

CameraBlendDefinition CameraBrain::LookupBlend(std::string_view from, std::string_view to) const {
  // Separate passes let the more specific pair win whatever the list order; within a pass the
  // first match counts.
  for (auto& b : _customBlends)
    if (b.from == from && b.to == to) return b.blend;
  for (auto& b : _customBlends)
    if (b.from == "*" && b.to == to) return b.blend;
  for (auto& b : _customBlends)
    if (b.from == from && b.to == "*") return b.blend;
  return _defaultBlend;
}

VirtualCamera* CameraBrain::activeVirtualCamera() const { return static_cast<VirtualCamera*>(Object::Find(_live)); }

float CameraBrain::blendWeight() const {
  return _blending ? _blend.Weight(_blend.time > 0 ? _blendElapsed / _blend.time : 1) : 1.0f;
}

Camera* CameraBrain::outputCamera() const { return GetComponent<Camera>(); }

void CameraBrain::LateUpdate() { ManualUpdate(_ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void CameraBrain::ManualUpdate(float dt) {
  CameraRegistry* reg = CameraRegistry::Find();
  VirtualCamera* live = reg ? reg->Live() : nullptr;
  Camera* cam = outputCamera();
  float aspect = cam ? cam->aspect() : 16.0f / 9.0f;

  bool changed = live ? live->id() != _live : _live.generation != 0;
  if (changed) {
    bool blend = false;
    if (live && _hasOutput) {
      CameraBlendDefinition def = LookupBlend(_liveName, live->gameObject()->name());
      if (!def.isCut()) {
        blend = true;
        if (_blending) {
          // The picture is already a mix here, so it is frozen as the starting point and no old
          // camera is left to update.
          _from = {};
          _fromState = _output;
        } else {
          _from = _live;
          _fromState = _liveState;
        }
        _blend = def;
        _blendElapsed = 0;
      }
    }
    _blending = blend;
    _live = live ? live->id() : ObjectId{};
    _liveName = live ? live->gameObject()->name() : std::string();
  }
  if (!live) {
    // Nothing to blend from once no camera was live: the next one cuts in.
    _blending = false;
    _hasOutput = false;
    return;
  }

  if (Transform* follow = live->follow()) _focus = follow;
  _liveState = live->UpdateCameraState(dt, aspect);
  // The frame of the change does not advance the blend, so the weight is 0 and the old picture
  // shows. With a time of 2 and steps of 0.1, the next frame has t = 0.05.
  if (_blending && !changed) {
    _blendElapsed += dt;
    if (_blendElapsed >= _blend.time) _blending = false;
  }
  if (_blending) {
    auto* from = static_cast<VirtualCamera*>(Object::Find(_from));
    if (from && from->isActiveAndEnabled()) _fromState = from->UpdateCameraState(dt, aspect);
    _output = CameraState::Lerp(_fromState, _liveState, blendWeight());
  } else {
    _output = _liveState;
  }
  _hasOutput = true;

  transform()->SetPositionAndRotation(_output.position, _output.rotation);
  if (cam) {
    cam->setFieldOfView(_output.lens.fieldOfView);
    cam->setNearClipPlane(_output.lens.nearClipPlane);
    cam->setFarClipPlane(_output.lens.farClipPlane);
  }
}

void CameraBrain::VisitFields(FieldVisitor& v) {
  v.Field("defaultBlend", _defaultBlend);
  v.Field("customBlends", _customBlends);
  v.Field("ignoreTimeScale", _ignoreTimeScale);
}

}  // namespace engine
