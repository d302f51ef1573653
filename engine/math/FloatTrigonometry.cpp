// The C library's float trigonometry, computed in double and rounded once, for every build.
//
// The system's C library and the browser build's give these float functions different last
// bits on one input in a hundred or so (up to one in seven for tanf), and the physics library
// turns rotations with sinf and cosf every step: the same flight then drifted apart between
// the two builds after a few seconds. Their double functions agree far below a float's last
// bit, so rounding them gives both builds the same float on all but the rarest inputs, and
// within half a unit of the exact value. expf, logf, powf and sqrtf already agree.
//
// Defined here, these replace the C library's for the whole program: natively the
// executable's definitions come before the shared C library's (for the physics library's
// calls too); in the browser build the C library's are then never linked.
#include <cmath>

extern "C" {

float sinf(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float cosf(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
void sincosf(float x, float* s, float* c) {
  *s = sinf(x);
  *c = cosf(x);
}
float tanf(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
float asinf(float x) { return static_cast<float>(std::asin(static_cast<double>(x))); }
float acosf(float x) { return static_cast<float>(std::acos(static_cast<double>(x))); }
float atanf(float x) { return static_cast<float>(std::atan(static_cast<double>(x))); }
float atan2f(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

}  // extern "C"
