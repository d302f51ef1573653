#pragma once
#include "engine/math/Vector2.h"

namespace engine {
class RectTransform;
}

namespace Orvane::Systems::Utility {

// Size and corner placement of canvas rectangles; sizes are the rectangle's own width and
// height. A missing rectangle throws std::invalid_argument in every operation here.
struct RectLayoutExtensions2 {
  static float GetWidth(const engine::RectTransform* r);
  static float GetHeight(const engine::RectTransform* r);
  static engine::Vector2 GetSize(const engine::RectTransform* r);
  // Changes the offsets so that the pivot point stays in place.
  static void SetSize(engine::RectTransform* r, engine::Vector2 size);
  static void SetWidth(engine::RectTransform* r, float w);
  static void SetHeight(engine::RectTransform* r, float h);
  static void SetPivotAndAnchors(engine::RectTransform* r, engine::Vector2 v);
  // Turns the offsets into anchors so the rectangle keeps its place and stretches with its
  // parent (an axis along which the parent has no size stays as it is); a missing rectangle
  // throws std::invalid_argument("transform").
  static void AnchorToCorners(engine::RectTransform* r);
  static void SetBottomLeftPosition(engine::RectTransform* r, engine::Vector2 p);
  static void SetTopLeftPosition(engine::RectTransform* r, engine::Vector2 p);
  static void SetBottomRightPosition(engine::RectTransform* r, engine::Vector2 p);
  static void SetRightTopPosition(engine::RectTransform* r, engine::Vector2 p);
  // Anchors at one point: per axis 0.5 when |p| / S + p >= 0, else 0 (p the anchored
  // position, S the parent's size on that axis).
  static void AnchorInPivot(engine::RectTransform* r);
};

enum class AnchorPresets {
  TopLeft = 0,
  TopCenter,
  TopRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  BottomLeft,
  BottonCenter,
  BottomRight,
  BottomStretch,
  VertStretchLeft,
  VertStretchRight,
  VertStretchCenter,
  HorStretchTop,
  HorStretchMiddle,
  HorStretchBottom,
  StretchAll
};

enum class PivotPresets {
  TopLeft = 0,
  TopCenter,
  TopRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};

struct RectLayoutExtensions {
  // Anchored position (offsetX, offsetY), then the preset's anchors (a value outside the
  // presets sets only the position).
  static void SetAnchor(engine::RectTransform* r, AnchorPresets preset, int offsetX = 0, int offsetY = 0);
  // The preset's pivot; a value outside the presets changes nothing.
  static void SetPivot(engine::RectTransform* r, PivotPresets preset);
};

}  // namespace Orvane::Systems::Utility
