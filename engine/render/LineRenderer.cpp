/*
 * Keeps a line's points, answers for them in stored or world space, and computes the box around
 * them. Reads and writes of a single point pass through CheckIndex, and bounds() builds on
 * GetWorldPosition, so both point modes end up in one world-space box.
 */
#include "engine/render/LineRenderer.h"

#include <cstddef>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"
#include "engine/render/Renderer.h"

ENGINE_REGISTER_TYPE(engine::LineRenderer)

namespace engine {

LineRenderer::LineRenderer() : _positions(2) {}

void LineRenderer::setPositionCount(int n) { _positions.resize(n < 0 ? 0 : static_cast<size_t>(n)); }

bool LineRenderer::CheckIndex(int index, const char* what) const {
  if (index >= 0 && index < positionCount()) return true;
  // The message names the owning object when there is one, otherwise the component itself.
  PlatformLog::Error(std::string(what) + ": point " + std::to_string(index) + " is outside the line of '" +
                     (gameObject() ? gameObject()->name() : name()) + "' (" + std::to_string(positionCount()) +
                     " points)");
  return false;
}

void LineRenderer::SetPosition(int index, Vector3 p) {
  if (CheckIndex(index, "LineRenderer.SetPosition")) _positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return CheckIndex(index, "LineRenderer.GetPosition") ? _positions[static_cast<size_t>(index)] : Vector3::zero();
}

// A bad index still goes through the transform when points are local, so it yields the object's
// origin in world space, not zero.
Vector3 LineRenderer::GetWorldPosition(int index) const {
  Vector3 p = GetPosition(index);
  return _useWorldSpace || !transform() ? p : transform()->TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
  if (_positions.empty()) return Bounds(transform() ? transform()->position() : Vector3::zero(), Vector3::zero());
  Bounds b(GetWorldPosition(0), Vector3::zero());
  for (int i = 1; i < positionCount(); ++i) b.Encapsulate(GetWorldPosition(i));
  // Widening comes last, because points added afterwards would get no margin. A width of 0.1 adds
  // 0.05 to each half-extent.
  b.Expand(_width);
  return b;
}

void LineRenderer::VisitFields(FieldVisitor& v) {
  Renderer::VisitFields(v);
  v.Field("positions", _positions);
  v.Field("width", _width);
  v.Field("color", _color);
  v.Field("useWorldSpace", _useWorldSpace);
}

}  // namespace engine
