#pragma once
// Sets a stored field of a component or data asset by its stored name, the way content data
// does, so tests can fill fields that are private to the type.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/data/FieldVisitor.h"

namespace testsupport {

template <class Target, class V>
void SetField(Target& target, std::string_view name, V value) {
  struct Setter : engine::FieldVisitor {
    std::string_view wanted;
    V* value;
    bool found = false;
    void Visit(std::string_view n, engine::FieldRef f) override {
      if (n != wanted) return;
      found = true;
      if constexpr (std::is_pointer_v<V> && std::is_base_of_v<engine::DataAsset, std::remove_pointer_t<V>>) {
        if (f.kind() == engine::FieldKind::Asset) {
          EXPECT_TRUE(f.type->setAsset(f.value, *value)) << "asset of the wrong type for " << n;
          return;
        }
      }
      ASSERT_EQ(f.type, &engine::FieldTypeOf<V>()) << "field " << n << " is of another type";
      *static_cast<V*>(f.value) = *value;
    }
  } setter;
  setter.wanted = name;
  setter.value = &value;
  target.VisitFields(setter);
  EXPECT_TRUE(setter.found) << "no stored field named " << name;
}

}  // namespace testsupport
