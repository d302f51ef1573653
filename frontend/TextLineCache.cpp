/*
 * Lays out a text again only when its inputs change, and drops entries of dead objects on Sweep.
 */
#include "frontend/TextLineCache.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace frontend {

// The reference points into the entry: a new layout for the same owner changes it, and sweeping
// the entry away ends it.
const std::vector<engine::TextLine>& TextLineCache::Lines(engine::ObjectId owner, std::string_view text,
                                                          const engine::TextLayoutSettings& s) {
  uint64_t key = (static_cast<uint64_t>(owner.generation) << 32) | owner.index;
  Entry& e = _entries[key];
  // Empty lines count as not laid out, so a new entry never matches by its defaults.
  bool same = !e.lines.empty() && e.text == text && e.settings.fontSize == s.fontSize && e.settings.width == s.width &&
              e.settings.wrap == s.wrap && e.settings.richText == s.richText;
  if (!same) {
    e.owner = owner;
    e.text.assign(text);
    e.settings = s;
    e.lines = engine::LayoutText(text, s, engine::Font::Default());
  }
  return e.lines;
}

void TextLineCache::Sweep() {
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (!engine::Object::Find(it->second.owner))
      it = _entries.erase(it);
    else
      ++it;
  }
}

}  // namespace frontend
