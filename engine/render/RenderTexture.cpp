/*
 * Holds a CPU-side picture and counts its changes, so that a reader of the version can tell when
 * to fetch it again. Create checks the sizes before the private constructor allocates. Clear and
 * SetPixel write through MutablePixels, which bumps the version and takes the picture back from a
 * video element.
 */
#include "engine/render/RenderTexture.h"

#include <fmt/format.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/PlatformLog.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace engine {

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
  if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
    PlatformLog::Error(fmt::format("RenderTexture: size {}x{} is out of range (1 to {})", width, height, kMaxSize));
    return nullptr;
  }
  if (depthBits != 0 && depthBits != 16 && depthBits != 24 && depthBits != 32) {
    PlatformLog::Error(fmt::format("RenderTexture: depth of {} bits is not supported (0, 16, 24 or 32)", depthBits));
    return nullptr;
  }
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<RenderTexture>(new RenderTexture(width, height, depthBits));
}

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : _width(width), _height(height), _depthBits(depthBits), _pixels(static_cast<size_t>(width) * height * 4, 0) {}

std::span<uint8_t> RenderTexture::MutablePixels() {
  // The version moves before the caller writes anything, so writing a later picture through a span
  // kept from this call would not announce it.
  ++_version;
  _videoElement = 0;
  return _pixels;
}

void RenderTexture::ShowVideoElement(int element) {
  ++_version;
  _videoElement = element;
}

void RenderTexture::Clear(Color c) {
  // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative, where adding a half and truncating rounds
  auto byte = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
  // Channels are clamped to 0..1 and then scaled: 0.5 gives 127.5 + 0.5 = 128, and 2.0 gives 255.
  const uint8_t px[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  std::span<uint8_t> out = MutablePixels();
  for (size_t i = 0; i < out.size(); i += 4)
    for (int k = 0; k < 4; ++k) out[i + k] = px[k];
}

RenderTexture::Rgba RenderTexture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
  const uint8_t* p = _pixels.data() + static_cast<size_t>(y) * stride() + static_cast<size_t>(x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void RenderTexture::SetPixel(int x, int y, Rgba value) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  // In a picture 10 pixels wide, pixel (3, 2) starts at byte 2 × 40 + 3 × 4 = 92.
  uint8_t* p = MutablePixels().data() + static_cast<size_t>(y) * stride() + static_cast<size_t>(x) * 4;
  p[0] = value.r;
  p[1] = value.g;
  p[2] = value.b;
  p[3] = value.a;
}

}  // namespace engine
