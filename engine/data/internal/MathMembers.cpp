/*
 * Describes vectors, quaternions and colours as lists of named floats, so that JSON code can
 * handle them in one loop. LayoutOf gives the names and MathMembers the matching addresses.
 * FloatToJson prepares a single float for writing.
 */
#include "engine/data/internal/MathMembers.h"

#include <cmath>

#include "engine/core/StdCompat.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine::field_json {

namespace {
// The order in these tables must match the order in which MathMembers fills `out`, since names and
// addresses are paired by index.
constexpr const char* kXY[] = {"x", "y"};
constexpr const char* kXYZ[] = {"x", "y", "z"};
constexpr const char* kXYZW[] = {"x", "y", "z", "w"};
constexpr const char* kRGBA[] = {"r", "g", "b", "a"};
}  // namespace

MathLayout LayoutOf(FieldKind k) {
  switch (k) {
    case FieldKind::Vector2:
      return {kXY, 2};
    case FieldKind::Vector3:
      return {kXYZ, 3};
    case FieldKind::Vector4:
    case FieldKind::Quaternion:
      return {kXYZW, 4};
    case FieldKind::Color:
      return {kRGBA, 4};
    default:
      // Other kinds have a count of zero, so a loop over the layout does nothing.
      return {nullptr, 0};
  }
}

// `p` must point to the very type `k` names, as the casts are unchecked. Entries past the layout's
// count are not written: a Vector2 leaves out[2] and out[3] untouched.
void MathMembers(FieldKind k, void* p, float* out[4]) {
  switch (k) {
    case FieldKind::Vector2: {
      auto* v = static_cast<Vector2*>(p);
      out[0] = &v->x;
      out[1] = &v->y;
      break;
    }
    case FieldKind::Vector3: {
      auto* v = static_cast<Vector3*>(p);
      out[0] = &v->x;
      out[1] = &v->y;
      out[2] = &v->z;
      break;
    }
    case FieldKind::Vector4: {
      auto* v = static_cast<Vector4*>(p);
      out[0] = &v->x;
      out[1] = &v->y;
      out[2] = &v->z;
      out[3] = &v->w;
      break;
    }
    case FieldKind::Quaternion: {
      auto* v = static_cast<Quaternion*>(p);
      out[0] = &v->x;
      out[1] = &v->y;
      out[2] = &v->z;
      out[3] = &v->w;
      break;
    }
    case FieldKind::Color: {
      auto* v = static_cast<Color*>(p);
      out[0] = &v->r;
      out[1] = &v->g;
      out[2] = &v->b;
      out[3] = &v->a;
      break;
    }
    default:
      break;
  }
}

double FloatToJson(float f) {
  // Infinities and NaN skip the trip through text.
  if (!std::isfinite(f)) return static_cast<double>(f);
  char buf[32];
  // Widening 0.1f directly would give about 0.10000000149; printing it as a float and reading the
  // text as a double gives 0.1.
  auto r = FloatToChars(buf, buf + sizeof buf, f);
  double d = 0;
  FloatFromChars(buf, r.ptr, d);
  return d;
}

}  // namespace engine::field_json
