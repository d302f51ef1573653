#pragma once
#include <cstdint>

namespace engine {

// What a clip file holds, read from its container without decoding.
struct VideoInfo {
  int width = 0;
  int height = 0;
  double frameRate = 0;    // frames a second
  int64_t frameCount = 0;  // packets of the video stream: one per shown frame
  double length = 0;       // seconds: frameCount ÷ frameRate
};

}  // namespace engine
