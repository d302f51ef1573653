#pragma once
// The float members of the math field kinds (vectors, quaternions, colours) as JSON reads and
// writes them, shared by the field reader and writer.
#ifndef ENGINE_MODULE_DATA
#error "engine/data/internal/ is private to the data module; use the headers in engine/data/"
#endif
#include <cstddef>

#include "engine/data/FieldVisitor.h"

namespace engine::field_json {

// Component names of a math type, in member order.
struct MathLayout {
  const char* const* names;
  size_t count;
};
MathLayout LayoutOf(FieldKind k);

// The float members of a math value, in layout order.
void MathMembers(FieldKind k, void* p, float* out[4]);

// A float as the double with the same shortest decimal form, so that 0.1f is written 0.1.
double FloatToJson(float f);

}  // namespace engine::field_json
