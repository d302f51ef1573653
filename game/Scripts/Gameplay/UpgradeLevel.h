#pragma once
#include <cstdint>

#include "engine/data/FieldVisitor.h"

// One level of an upgrade: its value and the currency paid to reach it from the level below.
template <class T>
struct UpgradeLevel {
  T value{};
  int32_t price = 0;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("value", value);
    v.Field("price", price);
  }
};
