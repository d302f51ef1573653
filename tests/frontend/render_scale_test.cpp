#include "frontend/RenderScale.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using frontend::RenderScale;

constexpr double kPeriod = 1.0 / 60;
constexpr double kFast = kPeriod;        // the display's own rate: room to spare
constexpr double kSlow = 2.2 * kPeriod;  // frames running long

struct Seen {
  float ratio;
  bool multisample;
};

// Feeds one window of equal intervals per entry; what the scale is after each.
std::vector<Seen> Play(RenderScale& scale, const std::vector<double>& windows) {
  std::vector<Seen> seen;
  for (double interval : windows) {
    for (size_t i = 0; i < RenderScale::kWindow; ++i) scale.Record(interval, kPeriod);
    seen.push_back({scale.ratio(), scale.multisample()});
  }
  return seen;
}

TEST(RenderScale, StartsAtTheCappedRatioAndStepsDownToOnePixelPerCssPixelWhileFramesRunLong) {
  struct Case {
    float device;
    float start;
  };
  for (Case c : {Case{3.0f, 2.0f}, Case{2.625f, 2.0f}, Case{1.5f, 1.5f}, Case{1.0f, 1.0f}}) {
    RenderScale scale(c.device);
    EXPECT_FLOAT_EQ(scale.ratio(), c.start) << c.device;
    EXPECT_FALSE(scale.multisample()) << c.device;
    std::vector<Seen> seen = Play(scale, std::vector<double>(20, kSlow));
    for (size_t i = 1; i < seen.size(); ++i) {
      EXPECT_LE(seen[i].ratio, seen[i - 1].ratio) << c.device;
      EXPECT_GE(seen[i].ratio, 1.0f) << c.device;
      EXPECT_FALSE(seen[i].multisample);
    }
    EXPECT_FLOAT_EQ(seen.back().ratio, 1.0f) << c.device;
  }
}

TEST(RenderScale, ClimbsBackWithRoomAndMultisamplesOnlyAtTheCap) {
  RenderScale scale(3.0f);
  Play(scale, {kSlow, kSlow, kSlow});
  ASSERT_LT(scale.ratio(), 2.0f);
  std::vector<Seen> seen = Play(scale, std::vector<double>(10, kFast));
  for (const Seen& s : seen) EXPECT_TRUE(!s.multisample || s.ratio == 2.0f) << s.ratio;
  EXPECT_FLOAT_EQ(seen.back().ratio, 2.0f);
  EXPECT_TRUE(seen.back().multisample);
  // A single long frame in a window changes nothing: the median decides.
  for (size_t i = 0; i < RenderScale::kWindow; ++i) EXPECT_FALSE(scale.Record(i == 3 ? 10 * kPeriod : kFast, kPeriod));
  EXPECT_TRUE(scale.multisample());
}

TEST(RenderScale, AStepUpThatDidNotHoldWaitsTwiceAsLongEachTime) {
  RenderScale scale(2.0f);  // starts at 2× without multisampling, one level below the top
  // Room: up to multisampling; too slow there: back down, and the next try waits 2 windows,
  // then 4.
  std::vector<Seen> seen = Play(scale, {kFast, kSlow, kFast, kFast, kSlow, kFast, kFast, kFast, kFast});
  std::vector<bool> want = {true, false, false, true, false, false, false, false, true};
  ASSERT_EQ(seen.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(seen[i].multisample, want[i]) << "window " << i;
    EXPECT_FLOAT_EQ(seen[i].ratio, 2.0f) << "window " << i;
  }
}

}  // namespace
