#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

// A picture read back from the framebuffer: 8-bit RGBA, rows from the top down.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // The pixel at (x, y) counted from the top-left corner.
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Reads the bound framebuffer (`width` × `height` pixels).
Picture ReadFramebuffer(int width, int height);
// The same into `into`, whose memory is reused when it already has the size.
void ReadFramebuffer(int width, int height, Picture& into);
// Writes the picture as a PNG file: to a temporary file beside `path`, then renamed over it,
// so a failed write never leaves half a picture. False with `error` naming the file and why.
bool WritePng(const Picture& picture, const std::string& path, std::string& error);

}  // namespace frontend
