/*
 * Holds triangle geometry that is either supplied from outside or generated from shape parameters,
 * and keeps its arrays consistent with one another. The vertex count is the reference: normals,
 * uvs, triangles and blend shapes are checked against it, so vertices have to be set before the
 * rest. For a shape other than Custom, the factories store parameters and call Build, and OnEnable
 * calls it again, replacing whatever geometry was there. Custom geometry is instead checked and
 * repaired in OnEnable. The generators append to arrays that Build has emptied.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/PlatformLog.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

ENGINE_REGISTER_TYPE(engine::Mesh)

namespace engine {

void BlendShape::VisitFields(FieldVisitor& v) {
  v.Field("name", name);
  v.Field("deltaVertices", deltaVertices);
  v.Field("deltaNormals", deltaNormals);
}

void Mesh::VisitFields(FieldVisitor& v) {
  v.Field("shape", _shape);
  v.Field("size", _size);
  v.Field("radius", _radius);
  v.Field("height", _height);
  v.Field("segments", _segments);
  v.Field("rings", _rings);
  v.Field("subdivisions", _subdivisions);
  v.Field("vertices", _vertices);
  v.Field("normals", _normals);
  v.Field("uv", _uv);
  v.Field("triangles", _triangles);
  v.Field("blendShapes", _blendShapes);
}

// Triangles are checked before normals are recomputed, because ComputeNormals indexes the vertices
// without a range check. Blend shapes come last for both kinds of mesh, as a rebuild can change
// the vertex count they must match.
void Mesh::OnEnable() {
  if (_shape != MeshShape::Custom) {
    Build();
  } else {
    // The stored indices are taken out and put back through SetTriangles, so they meet the same
    // rules as new ones. If they fail, the mesh is left with no triangles.
    std::vector<int32_t> t;
    t.swap(_triangles);
    if (!SetTriangles(std::move(t))) _triangles.clear();
    if (_normals.size() != _vertices.size()) {
      if (!_normals.empty())
        PlatformLog::Error("Mesh '" + name() + "': " + std::to_string(_normals.size()) + " normals for " +
                           std::to_string(_vertices.size()) + " vertices; normals recomputed");
      // Missing normals are filled in silently; only a non-empty array of the wrong length is
      // reported.
      RecalculateNormals();
    }
    if (!_uv.empty() && _uv.size() != _vertices.size()) {
      PlatformLog::Error("Mesh '" + name() + "': " + std::to_string(_uv.size()) + " uvs for " +
                         std::to_string(_vertices.size()) + " vertices; uvs dropped");
      _uv.clear();
    }
    RecalculateBounds();
  }
  CheckBlendShapes();
}

void Mesh::CheckBlendShapes() {
  for (size_t i = 0; i < _blendShapes.size();) {
    BlendShape& s = _blendShapes[i];
    if (s.deltaVertices.size() != _vertices.size() ||
        (!s.deltaNormals.empty() && s.deltaNormals.size() != _vertices.size())) {
      PlatformLog::Error("Mesh '" + name() + "': blend shape '" + s.name + "' has " +
                         std::to_string(s.deltaVertices.size()) + " offsets for " + std::to_string(_vertices.size()) +
                         " vertices; shape dropped");
      _blendShapes.erase(_blendShapes.begin() + static_cast<std::ptrdiff_t>(i));
      // Erasing moves the next shape into slot i, so i must stay where it is or that shape would
      // be skipped.
      continue;
    }
    ++i;
  }
}

// Data that no longer fits the new count is dropped. With an unchanged count, normals and uvs stay
// as they were, so moving vertices calls for RecalculateNormals if the shading should follow.
void Mesh::SetVertices(std::vector<Vector3> v) {
  _vertices = std::move(v);
  if (_normals.size() != _vertices.size()) _normals.clear();
  if (_uv.size() != _vertices.size()) _uv.clear();
  std::erase_if(_blendShapes, [&](const BlendShape& s) { return s.deltaVertices.size() != _vertices.size(); });
  // Triangles must only name vertices that exist (normals, deformation and drawing index by them).
  for (int32_t index : _triangles)
    if (static_cast<size_t>(index) >= _vertices.size()) {
      PlatformLog::Error("Mesh '" + name() + "': the triangles use vertex " + std::to_string(index) + " of " +
                         std::to_string(_vertices.size()) + "; triangles dropped");
      _triangles.clear();
      break;
    }
  RecalculateBounds();
}

// An empty array is accepted and removes the normals; a wrong length leaves the current ones in
// place.
void Mesh::SetNormals(std::vector<Vector3> n) {
  if (!n.empty() && n.size() != _vertices.size()) {
    PlatformLog::Error("Mesh '" + name() + "': " + std::to_string(n.size()) + " normals for " +
                       std::to_string(_vertices.size()) + " vertices; ignored");
    return;
  }
  _normals = std::move(n);
}

void Mesh::SetUV(std::vector<Vector2> uv) {
  if (!uv.empty() && uv.size() != _vertices.size()) {
    PlatformLog::Error("Mesh '" + name() + "': " + std::to_string(uv.size()) + " uvs for " +
                       std::to_string(_vertices.size()) + " vertices; ignored");
    return;
  }
  _uv = std::move(uv);
}

// Checks the whole list before storing it, so a rejected call leaves the previous triangles
// intact. With 4 vertices the valid indices are 0 to 3.
bool Mesh::SetTriangles(std::vector<int32_t> t) {
  if (t.size() % 3 != 0) {
    PlatformLog::Error("Mesh '" + name() + "': " + std::to_string(t.size()) +
                       " triangle indices is not a multiple of 3");
    return false;
  }
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] < 0 || static_cast<size_t>(t[i]) >= _vertices.size()) {
      PlatformLog::Error("Mesh '" + name() + "': triangle index " + std::to_string(i) + " is " + std::to_string(t[i]) +
                         ", outside 0.." + std::to_string(_vertices.size()));
      return false;
    }
  _triangles = std::move(t);
  return true;
}

// Sums face normals at each shared vertex, then normalizes, which gives smooth shading across
// shared vertices. Every index must lie inside p, and out must not be the storage behind p,
// because it is overwritten first.
void Mesh::ComputeNormals(std::span<const Vector3> p, std::span<const int32_t> t, std::vector<Vector3>& out) {
  out.assign(p.size(), Vector3::zero());
  // Writing the test as i + 2 < size avoids the unsigned wrap that size - 2 would give for an
  // empty list, and ignores an incomplete last triangle.
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    auto a = static_cast<size_t>(t[i]), b = static_cast<size_t>(t[i + 1]), c = static_cast<size_t>(t[i + 2]);
    // The cross product's length is twice the area: larger faces weigh more.
    Vector3 n = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
    out[a] += n;
    out[b] += n;
    out[c] += n;
  }
  for (Vector3& n : out) n = n.normalized();
}

void Mesh::RecalculateNormals() { ComputeNormals(_vertices, _triangles, _normals); }

void Mesh::RecalculateBounds() { _bounds = Bounds::FromPoints(_vertices); }

// Returns the first match, or -1. AddBlendShape does not refuse a repeated name, so a later shape
// with the same name can be reached only by its index.
int Mesh::GetBlendShapeIndex(std::string_view n) const {
  for (size_t i = 0; i < _blendShapes.size(); ++i)
    if (_blendShapes[i].name == n) return static_cast<int>(i);
  return -1;
}

// The normal offsets may be empty, but otherwise both arrays need one entry per vertex. On failure
// nothing is added.
bool Mesh::AddBlendShape(std::string n, std::vector<Vector3> dv, std::vector<Vector3> dn) {
  if (dv.size() != _vertices.size() || (!dn.empty() && dn.size() != _vertices.size())) {
    PlatformLog::Error("Mesh '" + name() + "': blend shape '" + n + "' has " + std::to_string(dv.size()) +
                       " offsets for " + std::to_string(_vertices.size()) + " vertices");
    return false;
  }
  _blendShapes.push_back({std::move(n), std::move(dv), std::move(dn)});
  return true;
}

// ---- procedural shapes ----------------------------------------------------------------------

void Mesh::Build() {
  // The limits are written back to the fields, so they hold the counts really used. Fewer than 3
  // segments cannot enclose an area, a sphere with 1 ring would have nothing but its two poles,
  // and 0 subdivisions would divide by zero in BuildPlane.
  _segments = std::max<int32_t>(_segments, 3);
  _rings = std::max<int32_t>(_rings, 2);
  _subdivisions = std::max<int32_t>(_subdivisions, 1);
  // The generators append, and the grid shapes number their vertices from 0, so leftovers from an
  // earlier build would corrupt the indices.
  _vertices.clear();
  _normals.clear();
  _uv.clear();
  _triangles.clear();
  switch (_shape) {
    case MeshShape::Box:
      BuildBox();
      break;
    case MeshShape::Sphere:
      BuildSphere();
      break;
    case MeshShape::Capsule:
      BuildCapsule();
      break;
    case MeshShape::Cylinder:
      BuildCylinder();
      break;
    case MeshShape::Plane:
      BuildPlane();
      break;
    case MeshShape::Custom:
      break;
  }
  RecalculateBounds();
}

// Each face gets its own 4 vertices, 24 in all, because corners shared between faces could not
// carry a flat normal and separate uvs for each.
void Mesh::BuildBox() {
  Vector3 h = _size * 0.5f;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (Vector3 n : normals) {
    // u and v span the face with Cross(v, u) = n, so (a, b, c) below faces outwards.
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    // u must not be parallel to n, or this product would be zero; that is why the top and bottom
    // faces take x for u and the others y.
    Vector3 v = Vector3::Cross(u, n);
    auto base = static_cast<int32_t>(_vertices.size());
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (auto& c : corners) {
      // Gives a corner of the cube from -1 to 1, which the half size then stretches. For n = (0,
      // 0, 1) and size (2, 4, 6), the first corner (-1, -1, 1) becomes (-1, -2, 3).
      Vector3 p = n + u * c[0] + v * c[1];
      _vertices.push_back(Vector3::Scale(p, h));
      _normals.push_back(n);
      _uv.emplace_back((c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f);
    }
    _triangles.insert(_triangles.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
  }
}

namespace {
// Quads between rows of `cols + 1` vertices; rows run from top to bottom and columns by
// increasing angle about +y, which makes (a, b, c) face outwards. Zero-area triangles at the
// poles are left out.
void GridTriangles(std::vector<int32_t>& tris, const std::vector<Vector3>& verts, int32_t first, int rows, int cols) {
  // Compares the squared length of the cross product with a small limit instead of 0, since the
  // sine of a rounded pi leaves the bottom pole's vertices slightly apart.
  auto degenerate = [&](int32_t a, int32_t b, int32_t c) {
    auto& va = verts[static_cast<size_t>(a)];
    return Vector3::Cross(verts[static_cast<size_t>(b)] - va, verts[static_cast<size_t>(c)] - va).sqrMagnitude() <
           1e-12f;
  };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // a and b are neighbours in the upper row, d and e lie below them. With first 0 and cols 4,
      // cell r = 1, c = 2 gives a = 7, b = 8, d = 12, e = 13.
      int32_t a = first + r * (cols + 1) + c, b = a + 1, d = a + cols + 1, e = d + 1;
      if (!degenerate(a, b, d)) tris.insert(tris.end(), {a, b, d});
      if (!degenerate(b, e, d)) tris.insert(tris.end(), {b, e, d});
    }
}
}  // namespace

void Mesh::BuildSphere() {
  int cols = _segments, rows = _rings;
  for (int r = 0; r <= rows; ++r) {
    float theta = Mathf::PI * static_cast<float>(r) / static_cast<float>(rows);
    // Runs one column past the full circle: the last column repeats the first one's position but
    // has u = 1 instead of 0, so a texture does not run backwards across the seam. With 4 segments
    // and 2 rings this makes 3 × 5 = 15 vertices.
    for (int c = 0; c <= cols; ++c) {
      float phi = 2 * Mathf::PI * static_cast<float>(c) / static_cast<float>(cols);
      Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      _vertices.push_back(n * _radius);
      _normals.push_back(n);
      _uv.emplace_back(static_cast<float>(c) / static_cast<float>(cols),
                       1 - static_cast<float>(r) / static_cast<float>(rows));
    }
  }
  GridTriangles(_triangles, _vertices, 0, rows, cols);
}

void Mesh::BuildCapsule() {
  // Two hemispheres pulled apart along y; the rows at the two equators form the straight side.
  int cols = _segments, half = std::max(_rings / 2, 1);
  float r = _radius;
  // The height includes both caps. Height 2 and radius 0.5 shift each hemisphere by 0.5; a height
  // below twice the radius gives a plain sphere.
  float offset = std::max(_height * 0.5f - r, 0.0f);
  int rows = 0;
  for (int hemi = 0; hemi < 2; ++hemi)
    for (int i = 0; i <= half; ++i, ++rows) {
      // Runs from 0 to a quarter turn in the first hemisphere and on to a half turn in the second,
      // so the equator row is made twice, once with each shift.
      float theta = Mathf::PI * 0.5f * static_cast<float>(hemi * half + i) / static_cast<float>(half);
      float shift = hemi == 0 ? offset : -offset;
      for (int c = 0; c <= cols; ++c) {
        float phi = 2 * Mathf::PI * static_cast<float>(c) / static_cast<float>(cols);
        Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        Vector3 p = n * r + Vector3(0, shift, 0);
        _vertices.push_back(p);
        _normals.push_back(n);
        // v follows the height, not the angle, so the texture is not squeezed on the straight
        // side. With a total of 2, y = 0.5 gives v = 0.75.
        float total = 2 * offset + 2 * r;
        _uv.emplace_back(static_cast<float>(c) / static_cast<float>(cols),
                         total > 0 ? (p.y + total * 0.5f) / total : 0);
      }
    }
  // rows counts rows of vertices, and there is one band fewer than that. Without a straight side
  // the two equator rows coincide, and GridTriangles leaves out the empty band between them.
  GridTriangles(_triangles, _vertices, 0, rows - 1, cols);
}

void Mesh::BuildCylinder() {
  int cols = _segments;
  float h = _height * 0.5f;
  for (int row = 0; row < 2; ++row)
    for (int c = 0; c <= cols; ++c) {
      float phi = 2 * Mathf::PI * static_cast<float>(c) / static_cast<float>(cols);
      Vector3 n{std::cos(phi), 0, std::sin(phi)};
      _vertices.push_back(n * _radius + Vector3(0, row == 0 ? h : -h, 0));
      _normals.push_back(n);
      _uv.emplace_back(static_cast<float>(c) / static_cast<float>(cols), row == 0 ? 1.0f : 0.0f);
    }
  GridTriangles(_triangles, _vertices, 0, 1, cols);
  // The caps get their own rim vertices, because the side's normals point outwards and sharing
  // them would blur the hard edge.
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap == 0 ? h : -h;
    Vector3 n{0, cap == 0 ? 1.0f : -1.0f, 0};
    auto centre = static_cast<int32_t>(_vertices.size());
    _vertices.emplace_back(0, y, 0);
    _normals.push_back(n);
    _uv.emplace_back(0.5f, 0.5f);
    for (int c = 0; c < cols; ++c) {
      float phi = 2 * Mathf::PI * static_cast<float>(c) / static_cast<float>(cols);
      _vertices.emplace_back(std::cos(phi) * _radius, y, std::sin(phi) * _radius);
      _normals.push_back(n);
      _uv.emplace_back(0.5f + std::cos(phi) * 0.5f, 0.5f + std::sin(phi) * 0.5f);
    }
    for (int c = 0; c < cols; ++c) {
      // The rim has no seam copy, so the last wedge wraps to the first rim vertex: with 4
      // segments, c = 3 joins centre + 4 to centre + 1.
      int32_t p0 = centre + 1 + c, p1 = centre + 1 + (c + 1) % cols;
      // Angles increase the same way on both caps, so the order is swapped on the top one to make
      // it face +y and the bottom one -y.
      if (cap == 0)
        _triangles.insert(_triangles.end(), {centre, p1, p0});
      else
        _triangles.insert(_triangles.end(), {centre, p0, p1});
    }
  }
}

// A flat grid centred on the origin, using x and z of the size. i steps along x and j along z, so
// neighbours in z have consecutive indices.
void Mesh::BuildPlane() {
  int n = _subdivisions;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      float fx = static_cast<float>(i) / static_cast<float>(n), fz = static_cast<float>(j) / static_cast<float>(n);
      _vertices.emplace_back((fx - 0.5f) * _size.x, 0, (fz - 0.5f) * _size.z);
      _normals.emplace_back(0, 1, 0);
      _uv.emplace_back(fx, fz);
    }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // With 2 subdivisions, cell i = 1, j = 0 has a = 3, b = 4, c = 6, d = 7.
      int32_t a = i * (n + 1) + j, b = a + 1, c = a + n + 1, d = c + 1;
      // (x0, z0), (x0, z1), (x1, z0): faces +y.
      _triangles.insert(_triangles.end(), {a, b, c, b, d, c});
    }
}

std::unique_ptr<Mesh> Mesh::CreateBox(Vector3 size, std::string name) {
  auto m = std::make_unique<Mesh>(std::move(name));
  m->_shape = MeshShape::Box;
  m->_size = size;
  m->Build();
  return m;
}

// Counts below the limits are raised in Build, so 1 segment and 1 ring still give a sphere of 3
// segments and 2 rings.
std::unique_ptr<Mesh> Mesh::CreateSphere(float radius, int segments, int rings, std::string name) {
  auto m = std::make_unique<Mesh>(std::move(name));
  m->_shape = MeshShape::Sphere;
  m->_radius = radius;
  m->_segments = segments;
  m->_rings = rings;
  m->Build();
  return m;
}

std::unique_ptr<Mesh> Mesh::CreateCapsule(float radius, float height, int segments, int rings, std::string name) {
  auto m = std::make_unique<Mesh>(std::move(name));
  m->_shape = MeshShape::Capsule;
  m->_radius = radius;
  m->_height = height;
  m->_segments = segments;
  m->_rings = rings;
  m->Build();
  return m;
}

std::unique_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int segments, std::string name) {
  auto m = std::make_unique<Mesh>(std::move(name));
  m->_shape = MeshShape::Cylinder;
  m->_radius = radius;
  m->_height = height;
  m->_segments = segments;
  m->Build();
  return m;
}

std::unique_ptr<Mesh> Mesh::CreatePlane(Vector2 size, int subdivisions, std::string name) {
  auto m = std::make_unique<Mesh>(std::move(name));
  m->_shape = MeshShape::Plane;
  // The second component of the 2D size becomes the depth along z.
  m->_size = {size.x, 0, size.y};
  m->_subdivisions = subdivisions;
  m->Build();
  return m;
}

}  // namespace engine
