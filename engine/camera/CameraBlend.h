#pragma once
#include <cstdint>
#include <string>

#include "engine/data/FieldVisitor.h"

namespace engine {

enum class CameraBlendStyle : int32_t { Cut, EaseInOut, Linear };

// How the real camera moves from one live virtual camera to the next.
struct CameraBlendDefinition {
  CameraBlendStyle style = CameraBlendStyle::EaseInOut;
  float time = 2;  // seconds

  // The weight of the new camera at `t` (0..1) of the blend: linear, or smoothstep (3t² − 2t³).
  float Weight(float t) const;
  bool isCut() const { return style == CameraBlendStyle::Cut || !(time > 0); }
  void VisitFields(FieldVisitor& v) {
    v.Field("style", style);
    v.Field("time", time);
  }
};

// A blend for one pair of cameras, named by their objects; "*" stands for any camera.
struct CameraCustomBlend {
  std::string from;
  std::string to;
  CameraBlendDefinition blend;
  void VisitFields(FieldVisitor& v) {
    v.Field("from", from);
    v.Field("to", to);
    v.Field("blend", blend);
  }
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::CameraBlendStyle> {
  static constexpr engine::EnumEntry entries[] = {{"Cut", 0}, {"EaseInOut", 1}, {"Linear", 2}};
};
