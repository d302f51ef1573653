#pragma once
#include <cstdint>

// How a screen panel opens and closes.
enum class ScreenTransition : int32_t {
  FromLeft = 0,
  FromRight = 1,
  FromBottom = 2,
  FromTop = 3,
  Dissolve = 4,
  Scale = 5,
  Fade = 6
};
