#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"

namespace engine {

// A blend shape: per-vertex offsets added to the base mesh in proportion to its weight
// (0 to 100 on the renderer). Normal offsets are optional.
struct BlendShape {
  std::string name;
  std::vector<Vector3> deltaVertices;
  std::vector<Vector3> deltaNormals;  // empty, or one per vertex
  void VisitFields(FieldVisitor& v);
};

enum class MeshShape : int32_t { Custom, Box, Sphere, Capsule, Cylinder, Plane };

// Triangle geometry with optional blend shapes. Triangles list vertex indices three at a time;
// for each triangle (a, b, c), Cross(b − a, c − a) points out of the front face.
//
// A mesh asset is either custom (vertices and triangles stored) or procedural: the shape and
// its size fields are stored and the geometry is built when the asset loads. Procedural shapes
// are centred on the origin, their long axis along y:
//   Box       size (x, y, z)                         24 vertices
//   Sphere    radius, segments × rings              (segments + 1) × (rings + 1) vertices
//   Capsule   radius, height (total, along y)       (segments + 1) × (2 × (rings / 2) + 2)
//   Cylinder  radius, height (along y)              side, top and bottom caps
//   Plane     size (x, z), facing +y, subdivisions  (subdivisions + 1)² vertices
// Stored blend shapes must have one offset per generated vertex.
class Mesh : public DataAsset {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : DataAsset(std::move(name)) {}

  static std::unique_ptr<Mesh> CreateBox(Vector3 size = {1, 1, 1}, std::string name = "Box");
  static std::unique_ptr<Mesh> CreateSphere(float radius = 0.5f, int segments = 24, int rings = 16,
                                            std::string name = "Sphere");
  static std::unique_ptr<Mesh> CreateCapsule(float radius = 0.5f, float height = 2, int segments = 24, int rings = 16,
                                             std::string name = "Capsule");
  static std::unique_ptr<Mesh> CreateCylinder(float radius = 0.5f, float height = 2, int segments = 24,
                                              std::string name = "Cylinder");
  static std::unique_ptr<Mesh> CreatePlane(Vector2 size = {10, 10}, int subdivisions = 10, std::string name = "Plane");

  MeshShape shape() const { return _shape; }
  const std::vector<Vector3>& vertices() const { return _vertices; }
  const std::vector<Vector3>& normals() const { return _normals; }
  const std::vector<Vector2>& uv() const { return _uv; }
  const std::vector<int32_t>& triangles() const { return _triangles; }
  int vertexCount() const { return static_cast<int>(_vertices.size()); }

  // Replacing the vertices drops normals, uvs and blend shapes that no longer match in count,
  // and the triangles when they name a vertex that is gone (with an error naming the mesh).
  void SetVertices(std::vector<Vector3> v);
  // One per vertex, or none; another count is reported and ignored.
  void SetNormals(std::vector<Vector3> n);
  void SetUV(std::vector<Vector2> uv);
  // False (and an error naming the mesh) when the count is not a multiple of three or an index
  // is out of range; the triangles are left as they were.
  bool SetTriangles(std::vector<int32_t> t);
  // Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return _bounds; }

  int blendShapeCount() const { return static_cast<int>(_blendShapes.size()); }
  const BlendShape& blendShape(int index) const { return _blendShapes[static_cast<size_t>(index)]; }
  // Index of the named shape, or -1.
  int GetBlendShapeIndex(std::string_view name) const;
  // False (and an error) when the offsets do not match the vertex count.
  bool AddBlendShape(std::string name, std::vector<Vector3> deltaVertices, std::vector<Vector3> deltaNormals = {});
  void ClearBlendShapes() { _blendShapes.clear(); }

  // Builds a procedural shape, or checks a custom mesh (normals and bounds filled in).
  void OnEnable() override;
  void VisitFields(FieldVisitor& v) override;

  // Smooth normals for the given positions and triangles, written into `out` (resized).
  static void ComputeNormals(std::span<const Vector3> positions, std::span<const int32_t> triangles,
                             std::vector<Vector3>& out);

 private:
  void Build();
  void BuildBox();
  void BuildSphere();
  void BuildCapsule();
  void BuildCylinder();
  void BuildPlane();
  void CheckBlendShapes();

  MeshShape _shape = MeshShape::Custom;
  Vector3 _size{1, 1, 1};
  float _radius = 0.5f;
  float _height = 2;
  int32_t _segments = 24;
  int32_t _rings = 16;
  int32_t _subdivisions = 10;

  std::vector<Vector3> _vertices;
  std::vector<Vector3> _normals;
  std::vector<Vector2> _uv;
  std::vector<int32_t> _triangles;
  std::vector<BlendShape> _blendShapes;
  Bounds _bounds;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::MeshShape> {
  static constexpr engine::EnumEntry entries[] = {{"Custom", 0},  {"Box", 1},      {"Sphere", 2},
                                                  {"Capsule", 3}, {"Cylinder", 4}, {"Plane", 5}};
};
