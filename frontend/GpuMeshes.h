#pragma once
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "frontend/RenderStats.h"

namespace engine {
class Mesh;
class SkinnedMeshRenderer;
}  // namespace engine

namespace frontend {

// GL buffers for the engine's meshes: interleaved positions and normals plus 32-bit indices.
// A mesh asset gets its buffers the first time it is drawn and keeps them while it lives (a
// change of its vertex or index count uploads it again). A skinned renderer has buffers of its
// own whose vertices are rewritten in place each frame from its deformed geometry. Buffers of
// destroyed meshes and renderers are released at Sweep.
class GpuMeshes {
 public:
  struct Buffers {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    int vertexCount = 0;
  };

  explicit GpuMeshes(RenderStats& stats) : _stats(stats) {}
  ~GpuMeshes();
  GpuMeshes(const GpuMeshes&) = delete;
  GpuMeshes& operator=(const GpuMeshes&) = delete;

  const Buffers& For(const engine::Mesh& mesh);
  const Buffers& For(const engine::SkinnedMeshRenderer& renderer);
  void Sweep();
  size_t size() const { return _entries.size(); }

 private:
  struct Entry {
    engine::ObjectId owner;
    Buffers buffers;
  };
  // Fills `buffers` (created when empty) with the geometry; `dynamic` for per-frame rewrites.
  void Upload(Buffers& buffers, std::span<const engine::Vector3> positions, std::span<const engine::Vector3> normals,
              std::span<const int32_t> triangles, bool dynamic);
  void Release(Buffers& b);
  static uint64_t Key(engine::ObjectId id) { return (static_cast<uint64_t>(id.generation) << 32) | id.index; }

  RenderStats& _stats;
  std::unordered_map<uint64_t, Entry> _entries;
  std::vector<float> _scratch;
};

}  // namespace frontend
