#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "frontend/RenderStats.h"

namespace engine {
class RenderTexture;
}

namespace frontend {

// GL textures for the engine's render targets (video pictures), plus the plain white texture
// that untextured quads sample and a soft disc for particles. A target's texture is created
// the first time it is shown and uploaded again only when the target's version() moved on
// (a new decoded frame); it is released once the target itself is gone (Sweep).
//
// Pixel rows are uploaded top row first, so v = 0 is the top of a picture; quads map their
// top edge to v = 0.
class GpuTextures {
 public:
  explicit GpuTextures(RenderStats& stats);
  ~GpuTextures();
  GpuTextures(const GpuTextures&) = delete;
  GpuTextures& operator=(const GpuTextures&) = delete;

  unsigned white() const { return _white; }
  unsigned disc() const { return _disc; }
  // The texture showing `target`'s latest picture.
  unsigned For(const std::shared_ptr<engine::RenderTexture>& target);
  // Releases the textures of targets that no longer exist.
  void Sweep();
  size_t targetCount() const { return _entries.size(); }
  // Times a target's pixels went to the GPU (a test reads it).
  uint64_t uploads() const { return _uploads; }

 private:
  struct Entry {
    std::weak_ptr<engine::RenderTexture> target;
    const engine::RenderTexture* key = nullptr;
    unsigned texture = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
  };
  unsigned Make(int width, int height, const void* rgba, bool smooth);

  RenderStats& _stats;
  unsigned _white = 0;
  unsigned _disc = 0;
  std::vector<Entry> _entries;
  uint64_t _uploads = 0;
};

}  // namespace frontend
