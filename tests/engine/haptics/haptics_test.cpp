/*
 * Checks how a request for a light impact turns into output for a given device, and what is
 * recorded on the way. Requests are recorded even when nothing comes out; outputs go both to the
 * sink and to a record of their own. The device, the rumble switch and the arguments of the call
 * together decide the output.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/haptics/Haptics.h"

using namespace engine;

namespace {

TEST(HapticsTest, ALightImpactBecomesWhatTheDeviceCanDo) {
  const HapticOutput impact{HapticEffect::Impact, Haptics::kLightImpactStrength, Haptics::kLightImpactSeconds, true};
  const HapticOutput vibration{HapticEffect::Vibration, Haptics::kVibrationStrength, Haptics::kVibrationSeconds, true};
  // No effect on the device itself, but the strength and duration still apply to the controller's
  // rumble.
  const HapticOutput rumbleOnly{HapticEffect::None, Haptics::kLightImpactStrength, Haptics::kLightImpactSeconds, true};
  struct Case {
    HapticDevice device;
    bool fallback;
    HapticOutput expected;
  } cases[] = {
      {{true, true}, true, impact},                                          // impact pulses win over the fallback
      {{true, false}, false, impact},     {{false, true}, true, vibration},  // no impact pulses: the plain vibration
      {{false, true}, false, rumbleOnly},                                    // ...only when asked for
      {{false, false}, true, rumbleOnly},                                    // a desktop: the controller alone
  };
  for (const Case& c : cases) {
    // A new runtime for each case starts with empty records, so outputs() can be compared with the
    // whole of sunk.
    Runtime rt;
    Haptics& h = Haptics::Current();
    std::vector<HapticOutput> sunk;
    h.SetSink([&](const HapticOutput& o) { sunk.push_back(o); });
    h.SetDevice(c.device);
    h.LightImpact(c.fallback);
    ASSERT_EQ(sunk.size(), 1u);
    EXPECT_EQ(sunk[0], c.expected) << c.device.impact << c.device.vibration << c.fallback;
    EXPECT_EQ(h.outputs(), sunk);
  }
}

TEST(HapticsTest, RequestsAreRecordedAndRumbleFollowsTheRequestAndTheSwitch) {
  Runtime rt;
  rt.Frame(0.25);
  Haptics& h = rt.Service<Haptics>();
  int sunk = 0;
  h.SetSink([&](const HapticOutput&) { ++sunk; });

  h.LightImpact(true);
  h.LightImpact(true, /*rumble=*/false);  // a desktop without rumble: nothing comes out
  h.SetRumbleEnabled(false);
  h.LightImpact(true);
  // Of the three requests only the first comes out: the second asks for no rumble and the third
  // finds the switch off, with no device set to fall back on.
  EXPECT_EQ(sunk, 1);
  ASSERT_EQ(h.requests().size(), 3u);
  EXPECT_EQ(h.requests()[0], (HapticRequest{HapticPulse::LightImpact, true, true, 0.25}));
  EXPECT_FALSE(h.requests()[1].rumble);

  h.SetDevice({true, false});  // with impact pulses the switch only takes the rumble away
  h.LightImpact(true);
  ASSERT_EQ(h.outputs().size(), 2u);
  EXPECT_EQ(h.outputs()[1].effect, HapticEffect::Impact);
  EXPECT_FALSE(h.outputs()[1].rumble);
}

TEST(HapticsTest, TheRecordsKeepTheNewestRequests) {
  Runtime rt;
  Haptics& h = Haptics::Current();
  for (size_t i = 0; i < Haptics::kMaxRecords + 10; ++i) {
    rt.Frame(0.01);
    h.LightImpact(true);
  }
  EXPECT_LE(h.requests().size(), Haptics::kMaxRecords);
  // Each request follows a frame of 0.01, so the last one carries that step times the number of
  // passes.
  EXPECT_NEAR(h.requests().back().time, 0.01 * static_cast<double>(Haptics::kMaxRecords + 10), 1e-9);
  h.ClearRecords();
  EXPECT_TRUE(h.requests().empty());
  EXPECT_TRUE(h.outputs().empty());
}

}  // namespace
