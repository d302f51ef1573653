#pragma once
// What the fuzz targets share: the entry point every target defines, the type registration
// the game's executables make, and the split of one input into the files of a content
// directory.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/EngineTypes.h"
#include "game/GameTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

// Registers the game's and the engine's types, as the game does (a second call does nothing).
inline void RegisterTypes() {
  RegisterGameTypes();
  RegisterEngineTypes();
}

inline std::string_view AsText(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// A content directory written as one text: each file starts with a line "=== <path>" and
// runs to the next such line; text before the first one is "scene.json".
//   === assets/variables.json
//   {"assets": [...]}
//   === scene.json
//   {"objects": [...]}
inline std::map<std::string, std::string> SplitFiles(std::string_view text) {
  std::map<std::string, std::string> files;
  std::string path = "scene.json";
  std::string content;
  auto flush = [&] {
    if (!content.empty() || files.count(path) == 0) files[path] = content;
    content.clear();
  };
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    if (line.substr(0, 4) == "=== ") {
      flush();
      path = std::string(line.substr(4));
    } else {
      content.append(line);
      content.push_back('\n');
    }
  }
  flush();
  return files;
}

}  // namespace fuzz
