#pragma once
#include <string_view>

#include "engine/core/Result.h"
#include "engine/video/VideoInfo.h"

namespace engine {

// Reads what a WebM (Matroska) clip holds from its bytes, without decoding a picture: the
// first video track's picture size, its frame rate (from the track's frame duration, as a
// fraction with terms up to 30000, or else the frames spread over the segment's duration) and
// its frame count (one per frame in the track's blocks, laced ones counted singly). The
// figures are those the native decoder's container reader gives for the same file; the
// browser build reads its clips through this, as its video element tells no frame count.
//
// A file cut short counts the blocks it holds whole. A failure names what is wrong (not a WebM
// file, no video track, no frames, no rate).
class WebmProbe {
 public:
  static Result<VideoInfo> Read(std::string_view bytes);
};

}  // namespace engine
