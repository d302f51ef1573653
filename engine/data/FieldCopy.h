#pragma once
// Copying stored fields (declared with FieldVisitor) from one object to another of its type.
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/data/FieldSet.h"

namespace engine {

class Object;

// Maps referenced objects (game objects, components) to their replacements while copying. A
// map cleared and filled again and again (one per Instantiate) reuses the nodes it had.
class ObjectRemap {
 public:
  void Set(const Object* original, Object* replacement) {
    if (auto it = _map.find(original); it != _map.end()) {
      it->second = replacement;
    } else if (_spare.empty()) {
      _map.emplace(original, replacement);
    } else {
      Map::node_type node = std::move(_spare.back());
      _spare.pop_back();
      node.key() = original;
      node.mapped() = replacement;
      _map.insert(std::move(node));
    }
  }
  // The replacement of `original`; null when it has none.
  Object* Find(const Object* original) const {
    auto it = _map.find(original);
    return it == _map.end() ? nullptr : it->second;
  }
  // Empties the map; its nodes wait for the next Set.
  void Clear() {
    while (!_map.empty()) _spare.push_back(_map.extract(_map.begin()));
  }

 private:
  using Map = std::unordered_map<const Object*, Object*>;
  Map _map;
  std::vector<Map::node_type> _spare;
};

// Copies every stored field of `src` into `dst`, which must be of the same type. References to
// objects found in `remap` are pointed at their mapped objects; all others are kept.
void CopyFields(FieldSet dst, FieldSet src, const ObjectRemap* remap = nullptr);
template <class T>
void CopyFields(T& dst, T& src, const ObjectRemap* remap = nullptr) {
  CopyFields(FieldsOf(dst), FieldsOf(src), remap);
}

}  // namespace engine
