#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

// A line through a few points (two by default) with one width and one colour. Points are in
// world space, or in the object's local space when useWorldSpace is off.
class LineRenderer : public Renderer {
 public:
  LineRenderer();

  int positionCount() const { return static_cast<int>(_positions.size()); }
  // New points start at the origin; a negative count is read as 0.
  void setPositionCount(int n);
  // An index outside the line is reported and ignored (GetPosition then reads the origin).
  void SetPosition(int index, Vector3 p);
  Vector3 GetPosition(int index) const;
  const std::vector<Vector3>& positions() const { return _positions; }
  // The points in world space.
  Vector3 GetWorldPosition(int index) const;

  float width() const { return _width; }
  void setWidth(float w) { _width = w < 0 ? 0 : w; }
  Color color() const { return _color; }
  void setColor(Color c) { _color = c; }
  bool useWorldSpace() const { return _useWorldSpace; }
  void setUseWorldSpace(bool w) { _useWorldSpace = w; }

  // The points' box, widened by half the width on every side.
  Bounds bounds() const override;

  void VisitFields(FieldVisitor& v) override;

 private:
  bool CheckIndex(int index, const char* what) const;

  std::vector<Vector3> _positions;
  float _width = 0.1f;
  Color _color = Color::white();
  bool _useWorldSpace = true;
};

}  // namespace engine
