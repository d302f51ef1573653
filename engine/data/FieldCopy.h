#pragma once
// Copying stored fields (declared with FieldVisitor) from one object to another of its type.
#include <memory_resource>
#include <unordered_map>

#include "engine/data/FieldSet.h"

namespace engine {

class Object;

// Maps referenced objects (game objects, components) to their replacements while copying. A
// polymorphic allocator lets a copy made again and again keep its nodes in a pool.
using ObjectRemap = std::pmr::unordered_map<const Object*, Object*>;

// Copies every stored field of `src` into `dst`, which must be of the same type. References to
// objects found in `remap` are pointed at their mapped objects; all others are kept.
void CopyFields(FieldSet dst, FieldSet src, const ObjectRemap* remap = nullptr);
template <class T>
void CopyFields(T& dst, T& src, const ObjectRemap* remap = nullptr) {
  CopyFields(FieldsOf(dst), FieldsOf(src), remap);
}

}  // namespace engine
