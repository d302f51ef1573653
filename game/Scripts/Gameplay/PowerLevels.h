#pragma once
#include <string>

#include "engine/data/FieldVisitor.h"
#include "engine/math/Vector2.h"

// One zone of the power meter: its name and its interval of the pointer's local yaw in
// degrees, from range.x (included) to range.y (excluded), in the 0 to 360 form.
struct PowerLevels {
  std::string level;
  engine::Vector2 range;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("level", level);
    v.Field("range", range);
  }
};
