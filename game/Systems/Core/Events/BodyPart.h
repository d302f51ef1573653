#pragma once
#include <cstdint>

// The body parts whose hits are told apart, stored as their integer values.
enum class BodyPart : int32_t { Head = 0, Arm = 1, Feet = 2, Torso = 3 };
