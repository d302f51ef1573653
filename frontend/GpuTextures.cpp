/*
 * Keeps one GL texture per render target and brings it up to date when For is called. Entries hold
 * the target weakly, so being drawn does not keep it alive, and Sweep later frees the textures of
 * expired ones. For first finds or adds the entry, then recreates the texture if the size changed,
 * and otherwise uploads only a changed version. The two built-in textures are made in the
 * constructor and live as long as the object.
 */
#include "frontend/GpuTextures.h"

#include "frontend/Gl.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/render/RenderTexture.h"
#include "frontend/RenderStats.h"

#ifdef __EMSCRIPTEN__
// web/video.js: copies a video element's newest frame into a texture; 1 when it did.
extern "C" int thudder_video_copy_frame(int element, unsigned texture);
#endif

namespace frontend {

GpuTextures::GpuTextures(RenderStats& stats) : _stats(stats) {
  const uint8_t white[4] = {255, 255, 255, 255};
  _white = Make(1, 1, white, false);
  constexpr int kDisc = 32;
  uint8_t disc[kDisc * kDisc * 4];
  for (int y = 0; y < kDisc; ++y)
    for (int x = 0; x < kDisc; ++x) {
      // Pixel centres are mapped to the range -1 to 1: column 0 of 32 gives -0.96875.
      float dx = (static_cast<float>(x) + 0.5f) / kDisc * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / kDisc * 2 - 1;
      float d = std::sqrt(dx * dx + dy * dy);
      // Opaque up to radius 0.6, then a linear fall to zero at radius 1: at 0.8 the alpha is one
      // half, stored as about 127.
      float a = d >= 1 ? 0 : (d < 0.6f ? 1 : 1 - (d - 0.6f) / 0.4f);
      uint8_t* p = &disc[static_cast<size_t>(y * kDisc + x) * 4];
      // The colour stays white even where alpha is zero, so smoothing between texels changes only
      // the alpha.
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(a * 255);
    }
  _disc = Make(kDisc, kDisc, disc, true);
}

GpuTextures::~GpuTextures() {
  glDeleteTextures(1, &_white);
  glDeleteTextures(1, &_disc);
  for (Entry& e : _entries) glDeleteTextures(1, &e.texture);
}

unsigned GpuTextures::Make(int width, int height, const void* rgba, bool smooth) {
  GLuint t = 0;
  glGenTextures(1, &t);
  ++_stats.objectsCreated;
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // No mipmaps are uploaded, so the filter must be one that needs none; GL's default would leave
  // the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

unsigned GpuTextures::For(const std::shared_ptr<engine::RenderTexture>& target) {
  if (!target) return _white;
  Entry* entry = nullptr;
  // The address alone does not identify a target, since a new one may be allocated where a
  // destroyed one was. The expired check keeps it from taking over the old entry.
  for (Entry& e : _entries)
    if (e.key == target.get() && !e.target.expired()) {
      entry = &e;
      break;
    }
  if (!entry) {
    _entries.push_back({target, target.get(), 0, 0, 0, 0});
    entry = &_entries.back();
  }
  const engine::RenderTexture& rt = *target;
  // A new entry has texture 0 and lands here too. A size change replaces the texture object, so
  // callers should ask For again rather than keep the returned name.
  if (entry->texture == 0 || entry->width != rt.width() || entry->height != rt.height()) {
    if (entry->texture) glDeleteTextures(1, &entry->texture);
    entry->texture = Make(rt.width(), rt.height(), rt.pixels().data(), true);
    entry->width = rt.width();
    entry->height = rt.height();
    // Recording the version here keeps the check further down from sending the same pixels twice.
    entry->version = rt.version();
    ++_uploads;
  }
#ifdef __EMSCRIPTEN__
  // A picture the page's video element holds: every new frame of it goes straight from the
  // element into the texture (at the clip's size; the quad samples it whole).
  if (rt.videoElement() != 0) {
    if (thudder_video_copy_frame(rt.videoElement(), entry->texture)) ++_uploads;
    // Marked as current and returned early, so the target's own pixels are not uploaded over the
    // video frame.
    entry->version = rt.version();
    return entry->texture;
  }
#endif
  if (entry->version != rt.version()) {
    glBindTexture(GL_TEXTURE_2D, entry->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, rt.width(), rt.height(), GL_RGBA, GL_UNSIGNED_BYTE, rt.pixels().data());
    entry->version = rt.version();
    ++_uploads;
  }
  return entry->texture;
}

void GpuTextures::Sweep() {
  for (size_t i = 0; i < _entries.size();) {
    if (_entries[i].target.expired()) {
      glDeleteTextures(1, &_entries[i].texture);
      ++_stats.objectsReleased;
      // Order does not matter, so the last entry fills the gap. The index stays put because the
      // moved entry has yet to be checked.
      _entries[i] = _entries.back();
      _entries.pop_back();
    } else {
      ++i;
    }
  }
}

}  // namespace frontend
