#pragma once
#include <cstdint>
#include <filesystem>

namespace engine {

// Files the platform brings after the game has started: the page downloads the music while the
// first level already plays. A file announced here and not yet arrived is on its way, not
// missing: an audio clip made from it stays silent without a complaint and is decoded once it
// is there. Paths are announced as they will be opened (resolved against the media directory)
// and compared after lexical normalisation.
struct LateFiles {
  static void Expect(const std::filesystem::path& path);
  // The file is there, or it will not come (its download failed): it is read as any other
  // file from now on, with the usual report when it cannot be.
  static void Arrived(const std::filesystem::path& path);
  static bool Awaited(const std::filesystem::path& path);
  // Counts the arrivals: a wait for a file need only look again when this changes.
  static uint64_t arrivals();
};

}  // namespace engine
