/*
 * Owns the off-window buffers a frame is drawn into and brings the result to the window. Bind
 * remakes them when the size or the multisampling wish changes, and Make settles how the copy will
 * go: straight to the window, or through a second, plain buffer. Resolve reads that choice from
 * whether the second framebuffer exists. All of it, the destructor included, needs the GL context
 * to be current.
 */
#include "frontend/FrameTarget.h"

#include <algorithm>
#include "frontend/Gl.h"

#include "engine/core/PlatformLog.h"
#include "frontend/RenderStats.h"

namespace frontend {

namespace {

constexpr int kWantedSamples = 4;

// A framebuffer with a colour renderbuffer (RGBA8) and, when asked, a depth renderbuffer.
bool MakeBuffers(int samples, int width, int height, bool depth, unsigned& framebuffer, unsigned& color,
                 unsigned& depthBuffer, RenderStats& stats) {
  // Counted before the outcome is known: an incomplete framebuffer still leaves its names behind,
  // and Release counts those as it deletes them.
  stats.objectsCreated += depth ? 3 : 2;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  if (depth) {
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Both rectangles have the same size because a multisampled source cannot be scaled while it is
// resolved. The two framebuffers stay bound afterwards.
void Copy(unsigned from, unsigned to, int width, int height) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Whether the window's framebuffer has the RGBA8 format of ours (OpenGL ES resolves samples
// only into the very same format).
bool WindowIsRgba8() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  for (GLenum bits : {GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE,
                      GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE}) {
    GLint size = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, bits, &size);
    // A window without alpha reports 0 bits for it and fails here.
    if (size != 8) return false;
  }
  return true;
}

// Errors stay recorded until read, so older ones must go before a check can blame the copy just
// made.
void ClearErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

}  // namespace

FrameTarget::FrameTarget(RenderStats& stats, bool es) : _stats(stats), _es(es) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // A driver limit of 8 gives 4 samples and a limit of 2 gives 2; a limit of 1 smooths nothing and
  // counts as none.
  _maxSamples = std::min(kWantedSamples, static_cast<int>(most));
  if (_maxSamples < 2) _maxSamples = 0;
}

FrameTarget::~FrameTarget() { Release(); }

// Each name is zeroed once deleted, so a second call does nothing.
void FrameTarget::Release() {
  for (unsigned* fb : {&_framebuffer, &_resolved})
    if (*fb) {
      glDeleteFramebuffers(1, fb);
      *fb = 0;
      ++_stats.objectsReleased;
    }
  for (unsigned* rb : {&_color, &_depth, &_resolvedColor})
    if (*rb) {
      glDeleteRenderbuffers(1, rb);
      *rb = 0;
      ++_stats.objectsReleased;
    }
}

void FrameTarget::Make() {
  Release();
  unsigned unused = 0;
  _samples = _multisample ? _maxSamples : 0;
  if (_samples > 0) {
    bool made = MakeBuffers(_samples, _width, _height, true, _framebuffer, _color, _depth, _stats);
    if (made) {
      // Desktop OpenGL converts in the copy (tried once to be sure); OpenGL ES is asked.
      bool direct = false;
      if (_es) {
        direct = WindowIsRgba8();
      } else {
        ClearErrors();
        Copy(_framebuffer, 0, _width, _height);
        direct = glGetError() == GL_NO_ERROR;
      }
      // Leaving _resolved at 0 is what tells Resolve to copy directly.
      if (direct) return;
      // Resolved into a plain buffer of ours first, whose copy into the window converts the
      // format.
      made = MakeBuffers(0, _width, _height, false, _resolved, _resolvedColor, unused, _stats);
    }
    // Covers both attempts: it is false when either the multisampled buffers or the plain one came
    // out incomplete.
    if (made) return;
    Release();
    // Clearing _maxSamples too makes this lasting: later sizes go straight to plain buffers, and
    // the warning appears once.
    _samples = _maxSamples = 0;
    engine::PlatformLog::Warning("No multisampled frames at this size: edges are drawn without smoothing");
  }
  MakeBuffers(0, _width, _height, true, _framebuffer, _color, _depth, _stats);
}

void FrameTarget::Bind(int width, int height, bool multisample) {
  if (width != _width || height != _height || multisample != _multisample || !_framebuffer) {
    // A minimised window may report a size of 0, and a framebuffer with an empty attachment is
    // never complete.
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _multisample = multisample;
    Make();
  }
  // Needed on every call, since Resolve leaves the window's framebuffer bound and Make may leave
  // another.
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
}

void FrameTarget::Resolve() {
  if (_resolved) {
    // The samples are merged between equal formats first; the second copy then has single samples
    // and may convert.
    Copy(_framebuffer, _resolved, _width, _height);
    Copy(_resolved, 0, _width, _height);
  } else {
    Copy(_framebuffer, 0, _width, _height);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace frontend
