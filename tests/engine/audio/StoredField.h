#pragma once
// Reaches a stored field by name, as the content loader would write it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/data/FieldVisitor.h"

namespace audio_test {

class FieldFinder : public engine::FieldVisitor {
 public:
  explicit FieldFinder(std::string_view name) : _name(name) {}
  void Visit(std::string_view name, engine::FieldRef field) override {
    if (name == _name) found = field;
  }
  engine::FieldRef found;

 private:
  std::string _name;
};

// The stored field `name` of `object`, which must exist with type T.
template <class T, class O>
T& StoredField(O& object, std::string_view name) {
  FieldFinder finder(name);
  object.VisitFields(finder);
  if (!finder.found.type || finder.found.type != &engine::FieldTypeOf<T>()) {
    ADD_FAILURE() << "no stored field '" << name << "' of the expected type";
    static T fallback{};
    return fallback;
  }
  return *static_cast<T*>(finder.found.value);
}

}  // namespace audio_test
