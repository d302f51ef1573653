// Renders the hit-video clips (one pair per body part) into a content directory, and
// optionally the frame-counter clip that the video tests decode.
//
//   clipgen CLIPS_DIR [TEST_DATA_DIR]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Canvas.h"
#include "Pictures.h"
#include "engine/video/ClipEncoder.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

using clips::Hex;

// Two clips per part: the second is mirrored, strikes later and has its own colours and seed. At
// 24 frames, an impact at 0.25 falls exactly on frame 6, while 0.30 is 7.2 frames in and first
// shows on frame 8. The values follow the field order of ClipRecipe.
std::vector<clips::ClipRecipe> HitClips() {
  using clips::Part;
  return {
      {"head_1.webm", Part::Head, false, 0.25f, Hex(0xfff1a8), Hex(0xf28b30), Hex(0xffffff), 11},
      {"head_2.webm", Part::Head, true, 0.30f, Hex(0xc8f0ff), Hex(0x3a78d0), Hex(0xffffff), 12},
      {"arm_1.webm", Part::Arm, false, 0.25f, Hex(0xffd6e8), Hex(0xd0407a), Hex(0xffffff), 21},
      {"arm_2.webm", Part::Arm, true, 0.30f, Hex(0xe0ffd0), Hex(0x48a040), Hex(0xffffff), 22},
      {"feet_1.webm", Part::Feet, false, 0.25f, Hex(0xe8e0ff), Hex(0x6a4ad0), Hex(0xffffff), 31},
      {"feet_2.webm", Part::Feet, true, 0.30f, Hex(0xfff1a8), Hex(0xe05a30), Hex(0xffffff), 32},
      {"torso_1.webm", Part::Torso, false, 0.25f, Hex(0xc8f0ff), Hex(0x2a98b0), Hex(0xffffff), 41},
      {"torso_2.webm", Part::Torso, true, 0.30f, Hex(0xffe0c8), Hex(0xc04a3a), Hex(0xffffff), 42},
  };
}

// Returns -1 instead of throwing when the size can't be read; it is used just for the printed
// report.
long FileSize(const std::filesystem::path& p) {
  std::error_code ec;
  auto n = std::filesystem::file_size(p, ec);
  return ec ? -1 : static_cast<long>(n);
}

// Silent VP8 clips of RGB pictures, the same file for the same pictures.
engine::ClipFormat Format(int size, int framesPerSecond, int64_t bitRate) {
  engine::ClipFormat format;
  format.width = format.height = size;
  format.framesPerSecond = framesPerSecond;
  format.videoBitRate = bitRate;
  format.videoEncoder = "libvpx";
  format.sound = false;
  format.rgb = true;
  format.reproducible = true;
  return format;
}

// Prints the reason for a failure itself and returns false, so the caller only has to keep the
// result.
bool WriteHitClip(const std::filesystem::path& dir, const clips::ClipRecipe& recipe) {
  // The size has to stay 256, because the drawing code places its shapes at fixed pixel positions.
  const engine::ClipFormat format = Format(256, 24, 200'000);
  const int frames = format.framesPerSecond;  // one second
  engine::ClipEncoder writer;
  std::filesystem::path path = dir / recipe.file;
  if (!writer.Open(path, format)) {
    std::fprintf(stderr, "clipgen: %s\n", writer.error().c_str());
    return false;
  }
  clips::Canvas canvas(format.width, format.height);
  std::vector<uint8_t> rgb;
  for (int i = 0; i < frames; ++i) {
    // The time runs from 0 to 23/24 and doesn't reach 1. The canvas and the byte buffer are
    // reused, as each frame starts by painting its background.
    clips::PaintFrame(canvas, recipe, static_cast<float>(i) / static_cast<float>(frames));
    canvas.ToRgb(rgb);
    if (!writer.WriteVideo(rgb.data())) {
      std::fprintf(stderr, "clipgen: %s\n", writer.error().c_str());
      return false;
    }
  }
  // Finishing the file can fail even after every frame was accepted, so this result counts too.
  // The size is read afterwards, once the file is complete.
  if (!writer.Close()) {
    std::fprintf(stderr, "clipgen: %s\n", writer.error().c_str());
    return false;
  }
  std::printf("%s: %d frames, %ld bytes\n", path.string().c_str(), frames, FileSize(path));
  return true;
}

// Twelve flat grey frames at 12 a second, frame i at level 20 + 18 i: a decoder test reads
// which frame a texture shows from one pixel.
bool WriteCounterClip(const std::filesystem::path& dir) {
  const engine::ClipFormat format = Format(64, 12, 100'000);
  engine::ClipEncoder writer;
  std::filesystem::path path = dir / "counter.webm";
  if (!writer.Open(path, format)) {
    std::fprintf(stderr, "clipgen: %s\n", writer.error().c_str());
    return false;
  }
  std::vector<uint8_t> rgb(static_cast<size_t>(format.width) * format.height * 3);
  for (int i = 0; i < 12; ++i) {
    // The last level is 20 + 18 * 11 = 218, which still fits a byte. Steps of 18 keep neighbouring
    // frames apart even if encoding shifts a grey slightly.
    std::fill(rgb.begin(), rgb.end(), static_cast<uint8_t>(20 + 18 * i));
    if (!writer.WriteVideo(rgb.data())) {
      std::fprintf(stderr, "clipgen: %s\n", writer.error().c_str());
      return false;
    }
  }
  if (!writer.Close()) {
    std::fprintf(stderr, "clipgen: %s\n", writer.error().c_str());
    return false;
  }
  std::printf("%s: 12 frames, %ld bytes\n", path.string().c_str(), FileSize(path));
  return true;
}

bool EnsureDir(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The error code decides, not the return value of create_directories, which is also false when
  // the directory already exists.
  if (ec) std::fprintf(stderr, "clipgen: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
  return !ec;
}

}  // namespace

// Exits with 2 for wrong usage, 1 if a directory or clip failed and 0 if all were written.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: clipgen CLIPS_DIR [TEST_DATA_DIR]\n");
    return 2;
  }
  av_log_set_level(AV_LOG_ERROR);  // no encoder banners, only failures
  std::filesystem::path clipsDir = argv[1];
  if (!EnsureDir(clipsDir)) return 1;
  bool ok = true;
  // The call stands before `ok`, so one failed clip doesn't stop the others from being written.
  for (const auto& recipe : HitClips()) ok = WriteHitClip(clipsDir, recipe) && ok;
  if (argc == 3) {
    std::filesystem::path testDir = argv[2];
    // Here the order matters the other way: the clip is tried only if its directory exists, and
    // the final `ok` carries over earlier failures.
    ok = EnsureDir(testDir) && WriteCounterClip(testDir) && ok;
  }
  return ok ? 0 : 1;
}
