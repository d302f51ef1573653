#pragma once
#include <cstdint>

#include "engine/data/FieldVisitor.h"

// The body parts whose hits are told apart, stored by name (their integer values are read too).
enum class BodyPart : int32_t { Head = 0, Arm = 1, Feet = 2, Torso = 3 };

template <>
struct engine::EnumNames<BodyPart> {
  static constexpr engine::EnumEntry entries[] = {{"Head", 0}, {"Arm", 1}, {"Feet", 2}, {"Torso", 3}};
};
