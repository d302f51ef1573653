// The float trigonometry every build computes alike (engine/math/FloatTrigonometry.cpp): the
// program's sinf, cosf and the rest are the double functions rounded once, on inputs across
// the ranges rotations and angles use, where the C library's own float functions often differ.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// Inputs from a fixed sequence, read through a volatile so that nothing is folded at compile time.
float Input(uint32_t& state, float lo, float hi) {
  state = state * 1664525u + 1013904223u;
  volatile float v = lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
  return v;
}

}  // namespace

TEST(FloatTrigonometry, EveryFloatFunctionIsTheDoubleOneRoundedOnce) {
  uint32_t state = 12345;
  for (int i = 0; i < 100000; ++i) {
    const float a = Input(state, -10, 10), b = Input(state, -1, 1), c = Input(state, -10, 10);
    const double da = a, db = b, dc = c;
    ASSERT_EQ(sinf(a), static_cast<float>(std::sin(da))) << a;
    ASSERT_EQ(cosf(a), static_cast<float>(std::cos(da))) << a;
    ASSERT_EQ(tanf(a), static_cast<float>(std::tan(da))) << a;
    ASSERT_EQ(asinf(b), static_cast<float>(std::asin(db))) << b;
    ASSERT_EQ(acosf(b), static_cast<float>(std::acos(db))) << b;
    ASSERT_EQ(atanf(a), static_cast<float>(std::atan(da))) << a;
    ASSERT_EQ(atan2f(a, c), static_cast<float>(std::atan2(da, dc))) << a << ", " << c;
    // The float overloads the engine calls are the same functions.
    ASSERT_EQ(std::sin(a), sinf(a)) << a;
    ASSERT_EQ(std::atan2(a, c), atan2f(a, c)) << a << ", " << c;
  }
}
