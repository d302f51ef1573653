#pragma once
// The stored fields of one object, as the field readers, writers, copier and walker take them.
#include "engine/data/FieldVisitor.h"

namespace engine {

// The stored fields of one object: the object and how to visit it.
struct FieldSet {
  void* object = nullptr;
  void (*visit)(void*, FieldVisitor&) = nullptr;
  void Visit(FieldVisitor& v) const { visit(object, v); }
};
template <class T>
FieldSet FieldsOf(T& obj) {
  return FieldSet{&obj, [](void* p, FieldVisitor& v) { static_cast<T*>(p)->VisitFields(v); }};
}

}  // namespace engine
