/*
 * Reads content files by relative path from one of two places, a directory on disk or a map held
 * in memory, with the factory functions at the end handing out either behind the same interface.
 * The paths that ListJsonFiles returns can be given back to Read of the same source. Only Read
 * reports a failure, through its Result; the listing has no way to carry one.
 */
#include "engine/data/ContentSource.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ios>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

namespace {

class DirectorySource : public ContentSource {
 public:
  explicit DirectorySource(std::filesystem::path root) : _root(std::move(root)) {}

  std::vector<std::string> ListJsonFiles() const override {
    std::vector<std::string> out;
    // The error_code overloads keep the walk from throwing. An error, such as a missing root, ends
    // the walk, and what was found so far is returned.
    std::error_code ec;
    namespace fs = std::filesystem;
    for (fs::recursive_directory_iterator it(_root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      // A separate code, so that a failed check skips one entry without ending the walk.
      std::error_code fec;
      if (!it->is_regular_file(fec) || it->path().extension() != ".json") continue;
      // For root/a/b.json this gives a/b.json, which Read joins to the root again.
      out.push_back(it->path().lexically_relative(_root).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  Result<std::string> Read(const std::string& path) const override {
    std::ifstream in(_root / path, std::ios::binary);
    if (!in) return Result<std::string>::Failure("cannot open the file");
    std::ostringstream s;
    s << in.rdbuf();
    // An empty file sets the fail bit of s, not of the input, and so reads as empty text.
    if (in.bad()) return Result<std::string>::Failure("cannot read the file");
    return s.str();
  }

  std::string Describe() const override { return _root.string(); }
  std::optional<std::filesystem::path> directory() const override { return _root; }

 private:
  std::filesystem::path _root;
};

class MemorySource : public ContentSource {
 public:
  explicit MemorySource(std::map<std::string, std::string> files) : _files(std::move(files)) {}

  std::vector<std::string> ListJsonFiles() const override {
    std::vector<std::string> out;
    for (auto& [path, text] : _files)
      if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) out.push_back(path);
    return out;  // std::map keeps byte order
  }

  Result<std::string> Read(const std::string& path) const override {
    auto it = _files.find(path);
    if (it == _files.end()) return Result<std::string>::Failure("no such file");
    return it->second;
  }

  std::string Describe() const override { return "(in memory)"; }

 private:
  std::map<std::string, std::string> _files;
};

}  // namespace

std::unique_ptr<ContentSource> ContentSource::Directory(std::filesystem::path root) {
  return std::make_unique<DirectorySource>(std::move(root));
}

std::unique_ptr<ContentSource> ContentSource::Memory(std::map<std::string, std::string> files) {
  return std::make_unique<MemorySource>(std::move(files));
}

}  // namespace engine
