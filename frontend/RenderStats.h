#pragma once

namespace frontend {

// What one drawn frame cost the GPU side: draw calls issued and GL objects (buffers, textures,
// vertex arrays) created. In the steady state objectsCreated stays 0.
struct RenderStats {
  int drawCalls = 0;
  int objectsCreated = 0;
  int objectsReleased = 0;
  void Reset() { *this = {}; }
};

}  // namespace frontend
