/*
 * Checks HSV to RGB conversion against a table of known colours, then that an explicit alpha comes
 * through unchanged.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"

using engine::Color;

namespace {

void ExpectColor(Color actual, Color expected, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
  EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
  EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
  // Alpha gets no tolerance, unlike the three channels that come out of the hue arithmetic.
  EXPECT_EQ(actual.a, expected.a) << what;
}

TEST(ColorHsv, HueSaturationAndValueGiveTheirRgbColour) {
  struct Case {
    // Hue is a fraction of a full turn: 0.75 is halfway from blue to magenta, so with s 0.5 and v
    // 0.8 blue is 0.8, green 0.8 × (1 − 0.5) = 0.4 and red midway at 0.6.
    float h, s, v;
    Color expected;
    const char* what;
  } cases[] = {
      {0, 1, 1, {1, 0, 0}, "red"},
      {1, 1, 1, {1, 0, 0}, "hue 1 is red again"},
      {1.0f / 3, 1, 1, {0, 1, 0}, "green"},
      {2.0f / 3, 1, 1, {0, 0, 1}, "blue"},
      {1.0f / 6, 1, 1, {1, 1, 0}, "yellow"},
      {0.5f, 1, 0.5f, {0, 0.5f, 0.5f}, "dark cyan"},
      {0.75f, 0.5f, 0.8f, {0.6f, 0.4f, 0.8f}, "pale purple"},
      {0.3f, 0, 0.7f, {0.7f, 0.7f, 0.7f}, "no saturation is grey"},
      {0.3f, 2, -1, {0, 0, 0}, "out of range clamps"},
  };
  for (const Case& c : cases) ExpectColor(Color::HSVToRGB(c.h, c.s, c.v), c.expected, c.what);
  EXPECT_EQ(Color::HSVToRGB(0, 1, 1, 0.25f).a, 0.25f);
}

}  // namespace
