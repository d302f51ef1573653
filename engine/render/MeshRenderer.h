#pragma once
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

// Draws a mesh with the object's transform.
class MeshRenderer : public Renderer {
 public:
  Mesh* mesh() const { return _mesh; }
  void setMesh(Mesh* m) { _mesh = m; }

  // The mesh's bounds in the object's local space (a zero box without a mesh).
  Bounds localBounds() const;
  Bounds bounds() const override;

  void VisitFields(FieldVisitor& v) override;

 private:
  Mesh* _mesh = nullptr;
};

}  // namespace engine
