/*
 * Blends a mesh's shapes by weight on the CPU and caches the result. Setters only mark the cache
 * dirty; reads of the deformed vertices, normals and bounds go through Deform, which recomputes
 * them together when it finds a change. The returned vectors are the cache itself, so a later
 * recomputation rewrites what a caller still refers to.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

ENGINE_REGISTER_TYPE(engine::SkinnedMeshRenderer)

namespace engine {

void SkinnedMeshRenderer::setMesh(Mesh* m) {
  // The weights stay as they are: they apply by index to the new mesh, and those beyond its shape
  // count take no part in the deformation.
  _mesh = m;
  _dirty = true;
}

int SkinnedMeshRenderer::blendShapeCount() const { return _mesh ? _mesh->blendShapeCount() : 0; }

bool SkinnedMeshRenderer::CheckIndex(int index, const char* what) const {
  // Without a mesh the count is 0, so every index fails here.
  if (index >= 0 && index < blendShapeCount()) return true;
  std::string owner = gameObject() ? gameObject()->name() : name();
  PlatformLog::Error(std::string(what) + ": blend shape " + std::to_string(index) + " does not exist on '" + owner +
                     "' (mesh '" + (_mesh ? _mesh->name() : std::string("none")) + "' has " +
                     std::to_string(blendShapeCount()) + ")");
  return false;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (!CheckIndex(index, "GetBlendShapeWeight")) return 0;
  auto i = static_cast<size_t>(index);
  return i < _weights.size() ? _weights[i] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (!CheckIndex(index, "SetBlendShapeWeight")) return;
  auto i = static_cast<size_t>(index);
  // Setting shape 3 on an empty list makes four weights, the first three of them 0.
  if (_weights.size() <= i) _weights.resize(i + 1, 0.0f);
  // NaN becomes 0: it is unequal even to itself, so storing it would mark the cache dirty on every
  // call.
  float w = std::isnan(weight) ? 0.0f : Mathf::Clamp(weight, 0.0f, 100.0f);
  if (_weights[i] != w) {
    _weights[i] = w;
    _dirty = true;
  }
}

void SkinnedMeshRenderer::Deform() const {
  // A mesh swapped or rebuilt behind our back also counts as a change.
  if (!_dirty && _deformedMesh == _mesh && (!_mesh || _vertices.size() == _mesh->vertices().size())) return;
  _dirty = false;
  _deformedMesh = _mesh;
  if (!_mesh) {
    _vertices.clear();
    _normals.clear();
    _localBounds = {};
    return;
  }
  _vertices = _mesh->vertices();
  bool moved = false, normalOffsets = false;
  for (int s = 0; s < _mesh->blendShapeCount(); ++s) {
    // A weight of 50 gives w = 0.5, so an offset of 2 moves the vertex by 1.
    float w = static_cast<size_t>(s) < _weights.size() ? _weights[static_cast<size_t>(s)] * 0.01f : 0.0f;
    if (w == 0) continue;
    const BlendShape& shape = _mesh->blendShape(s);
    for (size_t i = 0; i < _vertices.size(); ++i) _vertices[i] += shape.deltaVertices[i] * w;
    moved = true;
    normalOffsets = normalOffsets || !shape.deltaNormals.empty();
  }
  if (!moved) {
    _normals = _mesh->normals();
  } else if (normalOffsets) {
    // Normals start again from the mesh's own; in this branch a shape that carries no normal
    // offsets moves vertices but leaves the normals alone.
    _normals = _mesh->normals();
    for (int s = 0; s < _mesh->blendShapeCount(); ++s) {
      float w = static_cast<size_t>(s) < _weights.size() ? _weights[static_cast<size_t>(s)] * 0.01f : 0.0f;
      const BlendShape& shape = _mesh->blendShape(s);
      if (w == 0 || shape.deltaNormals.empty()) continue;
      for (size_t i = 0; i < _normals.size(); ++i) _normals[i] += shape.deltaNormals[i] * w;
    }
    // Adding offsets changes the lengths, so the sums are brought back to unit length once, after
    // the last shape.
    for (Vector3& n : _normals) n = n.normalized();
  } else {
    // Shapes without normal offsets: the normals follow the deformed surface.
    Mesh::ComputeNormals(_vertices, _mesh->triangles(), _normals);
  }
  _localBounds = Bounds::FromPoints(_vertices);
}

const std::vector<Vector3>& SkinnedMeshRenderer::deformedVertices() const {
  Deform();
  return _vertices;
}

const std::vector<Vector3>& SkinnedMeshRenderer::deformedNormals() const {
  Deform();
  return _normals;
}

Bounds SkinnedMeshRenderer::localBounds() const {
  Deform();
  return _localBounds;
}

Bounds SkinnedMeshRenderer::bounds() const { return localBounds().Transformed(LocalToWorldMatrix(*transform())); }

void SkinnedMeshRenderer::VisitFields(FieldVisitor& v) {
  Renderer::VisitFields(v);
  v.Field("mesh", _mesh);
  v.Field("blendShapeWeights", _weights);
  // The visitor may have written another mesh or other weights.
  _dirty = true;
}

}  // namespace engine
