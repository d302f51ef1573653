/*
 * Packs mesh geometry into GL buffers of six floats per vertex and keeps them in a map keyed by
 * object id. Both For overloads find or create the owner's entry and fill it through Upload: a
 * mesh only when its counts differ from the stored ones, a skinned renderer on every call. Upload
 * builds the vertices in one scratch vector shared by all entries. References returned by For hold
 * until Sweep erases the entry.
 */
#include "frontend/GpuMeshes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include "frontend/Gl.h"

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace frontend {

GpuMeshes::~GpuMeshes() {
  for (auto& [key, e] : _entries) Release(e.buffers);
}

void GpuMeshes::Release(Buffers& b) {
  glDeleteBuffers(1, &b.vbo);
  glDeleteBuffers(1, &b.ibo);
  glDeleteVertexArrays(1, &b.vao);
  ++_stats.objectsReleased;
  // Zeroed names mark the entry as having no buffers, which is what Upload and For test through
  // vao.
  b = {};
}

void GpuMeshes::Upload(Buffers& b, std::span<const engine::Vector3> positions, std::span<const engine::Vector3> normals,
                       std::span<const int32_t> triangles, bool dynamic) {
  bool fresh = b.vao == 0;
  if (fresh) {
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ibo);
    _stats.objectsCreated += 3;
  }
  _scratch.resize(positions.size() * 6);
  for (size_t i = 0; i < positions.size(); ++i) {
    // Vertices beyond the end of the normals get one pointing up, so a mesh without normals still
    // fills the layout.
    engine::Vector3 n = i < normals.size() ? normals[i] : engine::Vector3{0, 1, 0};
    float* v = &_scratch[i * 6];
    v[0] = positions[i].x, v[1] = positions[i].y, v[2] = positions[i].z;
    v[3] = n.x, v[4] = n.y, v[5] = n.z;
  }
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  auto bytes = static_cast<GLsizeiptr>(_scratch.size() * sizeof(float));
  // Storage can be rewritten in place only while its size stays the same; going from 100 to 120
  // vertices takes glBufferData, which allocates anew.
  bool sameCount = !fresh && b.vertexCount == static_cast<int>(positions.size());
  if (sameCount && dynamic)
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _scratch.data());
  else
    glBufferData(GL_ARRAY_BUFFER, bytes, _scratch.data(), dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  if (fresh || b.indexCount != static_cast<int>(triangles.size()) || !sameCount) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(int32_t)), triangles.data(),
                 GL_STATIC_DRAW);
  }
  // The vertex array remembers the index buffer and the attribute layout, so one setup is enough.
  // Each vertex takes 24 bytes: position at byte 0, normal at byte 12.
  if (fresh) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  }
  // Unbinding keeps a later index buffer binding elsewhere from changing this vertex array.
  glBindVertexArray(0);
  b.vertexCount = static_cast<int>(positions.size());
  b.indexCount = static_cast<int>(triangles.size());
}

const GpuMeshes::Buffers& GpuMeshes::For(const engine::Mesh& mesh) {
  // A new entry starts with vao 0, which forces the first upload. The generation is part of the
  // key, so an id that shares an index but not a generation gets its own entry.
  Entry& e = _entries[Key(mesh.id())];
  e.owner = mesh.id();
  if (e.buffers.vao == 0 || e.buffers.vertexCount != mesh.vertexCount() ||
      e.buffers.indexCount != static_cast<int>(mesh.triangles().size()))
    Upload(e.buffers, mesh.vertices(), mesh.normals(), mesh.triangles(), false);
  return e.buffers;
}

const GpuMeshes::Buffers& GpuMeshes::For(const engine::SkinnedMeshRenderer& renderer) {
  Entry& e = _entries[Key(renderer.id())];
  e.owner = renderer.id();
  // The renderer must have a mesh: it supplies the indices, while the positions and normals come
  // from the renderer.
  const engine::Mesh* mesh = renderer.mesh();
  Upload(e.buffers, renderer.deformedVertices(), renderer.deformedNormals(), mesh->triangles(), true);
  return e.buffers;
}

void GpuMeshes::Sweep() {
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (!engine::Object::Find(it->second.owner)) {
      Release(it->second.buffers);
      // erase returns the next iterator, so only the other branch advances.
      it = _entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace frontend
