#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

// Draws a mesh deformed by its blend shapes. Each shape has a weight from 0 to 100: the vertices
// are the mesh's plus, for every shape, weight / 100 of its offsets. The deformed vertices and
// normals are computed on demand and kept until a weight or the mesh changes.
class SkinnedMeshRenderer : public Renderer {
 public:
  Mesh* mesh() const { return _mesh; }
  void setMesh(Mesh* m);

  int blendShapeCount() const;
  // The weight of shape `index`; 0 (and an error) for an index the mesh does not have.
  float GetBlendShapeWeight(int index) const;
  // Sets the weight, kept within 0..100; an index the mesh does not have is reported and ignored.
  void SetBlendShapeWeight(int index, float weight);

  // The deformed geometry in the object's local space (empty without a mesh).
  const std::vector<Vector3>& deformedVertices() const;
  const std::vector<Vector3>& deformedNormals() const;
  // Bounds of the deformed vertices.
  Bounds localBounds() const;
  Bounds bounds() const override;

  void VisitFields(FieldVisitor& v) override;

 private:
  bool CheckIndex(int index, const char* what) const;
  void Deform() const;

  Mesh* _mesh = nullptr;
  std::vector<float> _weights;  // indexed like the mesh's blend shapes (shorter reads as 0)
  mutable std::vector<Vector3> _vertices;
  mutable std::vector<Vector3> _normals;
  mutable Bounds _localBounds;
  mutable const Mesh* _deformedMesh = nullptr;
  mutable bool _dirty = true;
};

}  // namespace engine
