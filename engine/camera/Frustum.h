#pragma once
#include <array>

#include "engine/camera/Plane.h"
#include "engine/render/Bounds.h"

namespace engine {

struct Matrix4x4;

// The six planes of a view volume, normals pointing inwards: left, right, bottom, top, near, far.
struct Frustum {
  enum Side { Left, Right, Bottom, Top, Near, Far };
  std::array<Plane, 6> planes;

  // The planes of a world-to-clip matrix (projection × view) whose depth maps to [-1, 1].
  static Frustum FromMatrix(const Matrix4x4& worldToClip);

  bool Contains(Vector3 p) const;
  // True unless the box lies wholly outside one of the planes. Boxes near a corner of the volume
  // may be reported visible though just outside it; boxes inside are never reported hidden.
  bool Intersects(const Bounds& b) const;
};

}  // namespace engine
