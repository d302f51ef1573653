#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/TextLayout.h"

namespace frontend {

// The line breaks of each drawn text, kept per text object and laid out again only when its
// string, size, width or wrapping changed: a steady frame compares and allocates nothing.
// Entries of destroyed objects go at Sweep.
class TextLineCache {
 public:
  const std::vector<engine::TextLine>& Lines(engine::ObjectId owner, std::string_view text,
                                             const engine::TextLayoutSettings& settings);
  void Sweep();
  size_t size() const { return _entries.size(); }

 private:
  struct Entry {
    engine::ObjectId owner;
    std::string text;
    engine::TextLayoutSettings settings;
    std::vector<engine::TextLine> lines;
  };
  std::unordered_map<uint64_t, Entry> _entries;
};

}  // namespace frontend
