/*
 * Drives the power meter, the kicking bully and the tap prompt with manual frames of 0.02 s and
 * checks the kick that comes out. Activating the bully starts the meter's swing; a press fired on
 * the input asset stops it, and the pointer's yaw at that moment selects a zone and its
 * multiplier. After a delay of 0.6 s the scaled direction arrives as a Thudder_Event, which the
 * fixture records in `kicks`. Most checks therefore come down to counting frames after a press and
 * reading that list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Gameplay/BullyKick.h"
#include "game/Scripts/Gameplay/PowerMeter.h"
#include "game/Scripts/UI/UITapToKick.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Input/CustomInput.h"
#include "tests/engine/data/SetField.h"

using engine::GameObject;
using engine::Handle;
using engine::Vector3;
using Orvane::Thudder::Scripts::Events::EventManager;

namespace {

// Each entry is a name with its lower and upper yaw in degrees. Together they cover 0 to 90
// without a gap, and G and X share 80 to 86, which makes the order of the entries matter.
const std::vector<PowerLevels> kZones = {
    {"DR", {0, 20}}, {"LR", {20, 40}}, {"DY", {40, 60}}, {"LY", {60, 75}}, {"G", {75, 86}}, {"X", {80, 90}},
};

class Kick : public ::testing::Test {
 protected:
  void SetUp() override {
    EventManager::ClearAll();
    auto asset = std::make_unique<CustomInput>();
    asset->setName("Input");
    // The runtime takes ownership of the asset; the fixture keeps only a plain pointer to it.
    input = rt.AddAsset(std::move(asset));
    EventManager::AddListener<Thudder_Event>(engine::Delegate<const Thudder_Event&>::Function(
        [this](const Thudder_Event& e) { kicks.push_back(e.direction); }));
  }
  // The listener from SetUp captures this fixture, so it must be removed before the fixture is
  // destroyed.
  void TearDown() override { EventManager::ClearAll(); }

  // A meter with its pointer at `restingYaw`, and, unless told otherwise, a bully who starts it.
  void Build(float restingYaw, bool withBully = true) {
    GameObject* meterObject = GameObject::Create("PowerMeter");
    // The pointer is a child of the meter and goes when the stopped meter destroys itself, so
    // Yaw() must not be called once a frame has run after a press.
    pointer = GameObject::Create("Pointer", meterObject->transform())->transform();
    pointer->setLocalEulerAngles({0, restingYaw, 0});
    // Inactive while the component is added and filled, so that its activation code runs only when
    // the pointer, the input and the zones are in place. The bully below is built the same way.
    meterObject->SetActive(false);
    meter = meterObject->AddComponent<PowerMeter>();
    testsupport::SetField(*meter, "_pointer", Handle<engine::Transform>(pointer));
    testsupport::SetField(*meter, "_tamselInputSystem", input);
    testsupport::SetField(*meter, "_powerLevels", kZones);
    meterObject->SetActive(true);
    if (!withBully) return;
    bully = GameObject::Create("Bully");
    particle = GameObject::Create("Burst", bully->transform())->AddComponent<engine::ParticleSystem>();
    bully->SetActive(false);
    auto* kick = bully->AddComponent<BullyKick>();
    testsupport::SetField(*kick, "_powerMeter", Handle<PowerMeter>(meter));
    testsupport::SetField(*kick, "_kickParticle", Handle<engine::ParticleSystem>(particle));
    // With x at -1 and y at 0.5, a recorded kick shows its multiplier directly: 4.0 gives (-4, 2,
    // 0).
    testsupport::SetField(*kick, "_direction", Vector3(-1, 0.5f, 0));
    bully->SetActive(true);  // he sets the meter swinging
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(0.02);
  }
  float Yaw() const { return pointer->localEulerAngles().y; }

  engine::Runtime rt;
  CustomInput* input = nullptr;
  PowerMeter* meter = nullptr;
  engine::Transform* pointer = nullptr;
  GameObject* bully = nullptr;
  engine::ParticleSystem* particle = nullptr;
  std::vector<Vector3> kicks;
};

TEST_F(Kick, ZonesAreSearchedInOrderWithTheLowerBoundIncluded) {
  // Without the bully nothing starts the swing, so CheckPower sees exactly the yaw each row sets.
  Build(0, false);
  struct Row {
    float yaw;
    const char* zone;
    float multiplier;
  };
  const Row rows[] = {
      {0, "DR", 3.5f},    {19.999f, "DR", 3.5f}, {20, "LR", 4.0f}, {40, "DY", 4.3f},
      {60, "LY", 4.8f},   {75, "G", 5.5f},       {82, "G", 5.5f},  // overlapping zones: the earlier entry wins
      {86, "X", 3.5f},                                             // a name outside the table
      {95, "", 3.5f},                                              // no zone
      {359.5f, "", 3.5f},                                          // angles are compared as read, never folded
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.yaw);
    // WrapAngle returns the name of the zone that holds the angle, or an empty string; CheckPower
    // goes from the pointer's yaw to the multiplier.
    EXPECT_EQ(meter->WrapAngle(r.yaw), r.zone);
    pointer->setLocalEulerAngles({0, r.yaw, 0});
    EXPECT_FLOAT_EQ(meter->CheckPower(), r.multiplier);
  }
  // With no zones even 80 degrees, otherwise G with 5.5, falls back to 3.5.
  testsupport::SetField(*meter, "_powerLevels", std::vector<PowerLevels>{});
  pointer->setLocalEulerAngles({0, 80, 0});
  EXPECT_FLOAT_EQ(meter->CheckPower(), 3.5f);
  // Names must match exactly, including case: "g" and "GG" get the fallback, which is also the
  // value for "DR".
  for (const char* name : {"DR", "LR", "DY", "LY", "G", "g", "", "GG"})
    EXPECT_FLOAT_EQ(PowerMeter::MultiplierOf(name), std::string(name) == "LR"   ? 4.0f
                                                    : std::string(name) == "DY" ? 4.3f
                                                    : std::string(name) == "LY" ? 4.8f
                                                    : std::string(name) == "G"  ? 5.5f
                                                                                : 3.5f)
        << name;
}

TEST_F(Kick, ThePointerSwingsAsATriangleWaveOfPeriod3_2Seconds) {
  Build(0);
  // Up 85 degrees in 1.6 s and back down in the same time: 0.8 s and 2.4 s both give 42.5.
  auto expected = [](double t) {
    double phase = std::fmod(t, 3.2);
    return static_cast<float>(phase < 1.6 ? 85 * phase / 1.6 : 85 * (3.2 - phase) / 1.6);
  };
  // 400 frames are 8 s, or two and a half periods, so errors that build up over several turns show
  // too. The pointer moves about 1.06 degrees a frame, so a swing one frame late would miss the
  // 0.01 tolerance.
  for (int frame = 1; frame <= 400; ++frame) {
    Frames(1);
    float yaw = Yaw();
    if (yaw > 180) yaw -= 360;  // a hair below the resting 0 reads just under 360
    ASSERT_NEAR(yaw, expected(frame * 0.02), 0.01f) << "at " << frame * 0.02 << " s";
  }
}

TEST_F(Kick, TheYawIsReadInTheZeroTo360FormAfterASwingPast360) {
  Build(300);
  Frames(80);  // the top of the first sweep: 385 degrees
  EXPECT_NEAR(Yaw(), 25.0f, 0.01f);
  // The pointer stands at 300 + 85 = 385, read as 25, which lies in "LR". An unreduced 385 would
  // match no zone and give 3.5.
  input->onPointerDown.Fire();
  Frames(31);
  ASSERT_EQ(kicks.size(), 1u);
  EXPECT_NEAR(kicks[0].x, -4.0f, 1e-5f);  // zone "LR"
}

TEST_F(Kick, TwoPressesInOneFrameGiveOneScaledKick) {
  Build(80);  // zone "G" at rest
  input->onPointerDown.Fire();
  input->onPointerDown.Fire();
  EXPECT_TRUE(meter->stopped());
  // Taken while the meter still exists: the handle turns null on destruction, whereas `meter`
  // itself must not be used after the next frame.
  Handle<GameObject> meterObject = meter->gameObject();
  Frames(1);
  EXPECT_EQ(meterObject.get(), nullptr);  // the stopped meter destroys itself
  Frames(28);
  EXPECT_TRUE(kicks.empty());  // 0.58 s
  // Now 31 frames, or 0.62 s, since the press: one frame beyond the delay, which leaves room for
  // rounding in the summed times.
  Frames(2);
  ASSERT_EQ(kicks.size(), 1u);
  EXPECT_FLOAT_EQ(kicks[0].x, -5.5f);
  EXPECT_FLOAT_EQ(kicks[0].y, 2.75f);
  EXPECT_FLOAT_EQ(kicks[0].z, 0.0f);
  // Two more seconds, enough for a second kick from the second press to appear if there were one.
  Frames(100);
  EXPECT_EQ(kicks.size(), 1u);
}

TEST_F(Kick, TheKickLandsEvenWhenTheBullyIsGone) {
  Build(0);
  input->onPointerDown.Fire();
  // Destroyed with the kick still pending, so the delayed call must not depend on his object.
  engine::Object::Destroy(bully);  // his particles go with him
  Frames(40);
  ASSERT_EQ(kicks.size(), 1u);
  EXPECT_FLOAT_EQ(kicks[0].x, -3.5f);

  // A bully gone before the press: the meter still stops, and nobody kicks.
  Build(0);
  engine::Object::Destroy(bully);
  // Destruction is completed by the frame, so he is really gone before the press.
  Frames(1);
  input->onPointerDown.Fire();
  EXPECT_TRUE(meter->stopped());
  Frames(40);
  EXPECT_EQ(kicks.size(), 1u);
}

TEST_F(Kick, ThePromptArmedTwiceHidesOnOnePressAndDisarmsBoth) {
  GameObject* prompt = GameObject::Create("Prompt");
  auto* text = GameObject::Create("Text", prompt->transform())->AddComponent<engine::Text>();
  auto* icon = GameObject::Create("Icon", prompt->transform())->AddComponent<engine::Image>();
  prompt->SetActive(false);
  auto* tap = prompt->AddComponent<UITapToKick>();
  testsupport::SetField(*tap, "_tamselInputSystem", input);
  testsupport::SetField(*tap, "_promptText", Handle<engine::Text>(text));
  testsupport::SetField(*tap, "_icon", Handle<engine::Image>(icon));
  // The input is shared, so the counts below are relative to the listeners already present.
  const size_t baseline = input->onPointerDown.size();
  prompt->SetActive(true);                  // armed once on activation
  EventManager::Raise(LevelBegin_Event{});  // and again
  EXPECT_EQ(input->onPointerDown.size(), baseline + 2);
  EXPECT_TRUE(text->enabled());
  input->onPointerDown.Fire();
  EXPECT_FALSE(text->enabled());
  EXPECT_FALSE(icon->enabled());
  // Both entries must go, or leftovers would pile up from level to level.
  EXPECT_EQ(input->onPointerDown.size(), baseline);
  // The next level shows it again; the next press hides it.
  EventManager::Raise(LevelBegin_Event{});
  EXPECT_TRUE(icon->enabled());
  input->onPointerDown.Fire();
  EXPECT_FALSE(icon->enabled());
  EXPECT_EQ(input->onPointerDown.size(), baseline);
}

}  // namespace
