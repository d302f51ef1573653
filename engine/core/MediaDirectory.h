#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// The directory that relative media paths in the data (sound files, video clips) are read
// from: the content directory once the game has loaded it, the working directory until then.
struct MediaDirectory {
  static void Set(std::filesystem::path dir);
  static const std::filesystem::path& Get();
  // `path` itself when it is absolute or no directory is set, else under the directory.
  static std::filesystem::path Resolve(std::string_view path);
};

}  // namespace engine
