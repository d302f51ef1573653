// Content checks of sound files: every clip the content names is decoded, so a missing or
// unreadable file is a fault of its asset rather than a silent sound at play.
#include <filesystem>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/data/ContentChecks.h"

ENGINE_REGISTER_TYPE_CHECK(engine::AudioClip, [](engine::AudioClip& clip, engine::ContentCheckContext& ctx) {
  if (clip.path().empty()) {
    ctx.Fault(&clip, "path is empty: the clip names no sound file");
    return;
  }
  const std::optional<std::filesystem::path> file = ctx.MediaPath(clip.path());
  if (!file) return;
  if (auto read = engine::AudioClip::FromFile(file->string()); !read) ctx.Fault(&clip, "path: " + read.error());
})
