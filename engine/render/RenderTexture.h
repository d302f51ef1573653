#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// An off-screen picture that the engine draws into on the CPU side (video frames) and that a
// frontend shows (uploads to the GPU whenever version() has moved on since its last upload).
//
// Pixels are 8-bit red, green, blue, alpha, rows from the top of the picture down, tightly
// packed (stride = width × 4). The depth size is kept for the frontend's GPU copy; the CPU side
// has no depth buffer.
//
// Ownership: targets are shared (std::shared_ptr). Whoever shows or fills one holds a
// reference (an image, a video player); the target is released with its last reference. Make
// them with Create().
class RenderTexture {
 public:
  struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
  };

  static constexpr int kMaxSize = 8192;

  // A target of `width` × `height` pixels (1 to kMaxSize each) with a depth buffer of
  // `depthBits` (0, 16, 24 or 32), cleared to transparent black. Logs an error and returns
  // null for other sizes.
  static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits);

  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return _width; }
  int height() const { return _height; }
  int depthBits() const { return _depthBits; }
  size_t stride() const { return static_cast<size_t>(_width) * 4; }

  std::span<const uint8_t> pixels() const { return _pixels; }
  // Bumped by every write below; starts at 1 for the cleared picture.
  uint64_t version() const { return _version; }

  // The pixels for writing. Counts as a write: call it for each new picture.
  std::span<uint8_t> MutablePixels();
  void Clear(Color c);
  Rgba GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Rgba value);

  // The browser build plays video in the page's video element: the picture is then that
  // element's (an id of web/video.js), and the frontend copies each new frame of it into the
  // target's GPU texture. 0, the default: the pixels are the picture; any write above makes
  // them the picture again.
  int videoElement() const { return _videoElement; }
  // Counts as a write.
  void ShowVideoElement(int element);

 private:
  RenderTexture(int width, int height, int depthBits);

  int _width;
  int _height;
  int _depthBits;
  uint64_t _version = 1;
  int _videoElement = 0;
  std::vector<uint8_t> _pixels;
};

}  // namespace engine
