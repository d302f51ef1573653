// Content checks of video files: the header of every clip the content names is read, so a
// missing or unreadable file is a fault of its asset rather than a blank picture at play.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "engine/data/ContentChecks.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoInfo.h"

ENGINE_REGISTER_TYPE_CHECK(engine::VideoClip, [](engine::VideoClip& clip, engine::ContentCheckContext& ctx) {
  if (clip.path().empty()) {
    ctx.Fault(&clip, "path is empty: the clip names no video file");
    return;
  }
  const std::optional<std::filesystem::path> file = ctx.MediaPath(clip.path());
  if (!file) return;
  if (engine::Result<engine::VideoInfo> probe = engine::VideoDecoder::Probe(file->string()); !probe)
    ctx.Fault(&clip, "path: " + probe.error());
})
