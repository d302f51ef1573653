#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// Where an asset database reads its files from: a content directory, or files held in memory
// (tests, tools). Paths are relative, with '/' separators.
class ContentSource {
 public:
  virtual ~ContentSource() = default;
  // Every JSON file (".json"), sorted by path (byte order).
  virtual std::vector<std::string> ListJsonFiles() const = 0;
  // The file's text, or why it cannot be read.
  virtual Result<std::string> Read(const std::string& path) const = 0;
  // A readable name of the source for messages.
  virtual std::string Describe() const = 0;
  // The content directory, for a source that reads one (media paths are relative to it).
  virtual std::optional<std::filesystem::path> directory() const { return std::nullopt; }

  static std::unique_ptr<ContentSource> Directory(std::filesystem::path root);
  static std::unique_ptr<ContentSource> Memory(std::map<std::string, std::string> files);
};

}  // namespace engine
