#pragma once
#include "frontend/RenderStats.h"

namespace frontend {

// The framebuffer a frame is drawn into: colour with alpha (RGBA8) and depth, multisampled
// (4×) where the driver can, copied into the window's framebuffer at the end. Drawing into
// our own buffers gives smooth edges and an alpha channel to work in (the shadows) on every
// driver, on screen and offscreen alike. The buffers are made on the first frame and again
// only when the size or the wish for multisampling changes.
//
// A multisampled frame goes straight into the window where the window takes it: always under
// desktop OpenGL, and under OpenGL ES (WebGL) only into a window of the very same pixel
// format, which is asked of the driver rather than tried (a failed copy is an error the
// browser reports on its console). Otherwise it is resolved into a plain buffer of ours first.
class FrameTarget {
 public:
  FrameTarget(RenderStats& stats, bool es);
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // Binds the framebuffer to draw a frame of `width` × `height` pixels into, multisampled
  // when `multisample` asks for it and the driver can.
  void Bind(int width, int height, bool multisample = true);
  // Copies the drawn frame into the window's framebuffer and leaves that bound.
  void Resolve();
  int samples() const { return _samples; }

 private:
  void Make();
  void Release();

  RenderStats& _stats;
  bool _es = false;
  int _maxSamples = 0;  // what the driver offers (0: none)
  bool _multisample = true;
  int _samples = 0;
  int _width = 0, _height = 0;
  unsigned _framebuffer = 0, _color = 0, _depth = 0;
  // Where the window takes no samples directly: a plain buffer they are resolved into.
  unsigned _resolved = 0, _resolvedColor = 0;
};

}  // namespace frontend
