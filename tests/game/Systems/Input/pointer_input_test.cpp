/*
 * Drives simulated touches through the event system onto a full-screen input area and checks what
 * the shared input asset makes of them: its touch count, its drag flag and the delegates it fires.
 * The fixture links the pieces, with the area passing pointer events to the asset and the
 * scene-created event resetting the asset's count. Gestures are followed by a frame before their
 * effects are checked, while invoking the event takes effect at once.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/DeviceSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Input/CustomInput.h"
#include "game/Systems/Input/InputArea.h"

using namespace engine;
using Orvane::Systems::Core::Events::SimpleEvent;

namespace {

struct Listener : Object {
  CustomInput* input = nullptr;
  int downs = 0;
  bool sawPointerDown = false;
  // Samples the state from inside the callback, which tells whether the count was raised before
  // this listener ran. Without an input the flag stays false, so a listener can be used for
  // counting alone.
  void OnDown() {
    ++downs;
    sawPointerDown = input && input->IsPointerDown();
  }
  // Changes the listener list while it is being fired; input must be set, since it is used without
  // a check.
  void RemovesItself() {
    ++downs;
    input->onPointerDown.Remove<&Listener::RemovesItself>(this);
  }
};

class PointerInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Canvas::SetScreenSize({1080, 1920});
    sceneCreated = rt.AddAsset(std::make_unique<SimpleEvent>());
    auto asset = std::make_unique<CustomInput>();
    // Assigned before the asset is handed to the Runtime, so the event is in place by the time the
    // asset subscribes to it.
    asset->_sceneCreated = sceneCreated;
    input = rt.AddAsset(std::move(asset));

    GameObject* canvas = GameObject::Create("Canvas", nullptr, std::make_unique<RectTransform>());
    canvas->AddComponent<Canvas>();
    area = GameObject::Create("InputArea", canvas->transform(), std::make_unique<RectTransform>());
    auto* r = static_cast<RectTransform*>(area->transform());
    // Anchors at both corners with no size delta give the area its parent's full rectangle, so the
    // points pressed below land on it.
    r->setAnchorMin({0, 0});
    r->setAnchorMax({1, 1});
    r->setSizeDelta({0, 0});
    area->AddComponent<Image>();
    area->AddComponent<InputArea>()->_customInput = input;
  }
  Runtime rt;
  SimpleEvent* sceneCreated;
  CustomInput* input;
  GameObject* area;
};

TEST_F(PointerInputTest, PressOverAreaFiresOnceAndButtonAboveTakesTheClick) {
  EXPECT_FALSE(DeviceSettings::multiTouchEnabled());
  EXPECT_TRUE(DeviceSettings::neverSleep());
  EXPECT_EQ(Time::targetFrameRate(), 60);
  Listener l;
  l.input = input;
  input->onPointerDown.Add<&Listener::OnDown>(&l);
  int clicks = 0;
  input->onClick.Add(Delegate<>::Function([&] { ++clicks; }));

  EventSystem& es = EventSystem::Get();
  es.Press({540, 300});
  rt.Frame(0.016);
  EXPECT_EQ(l.downs, 1);
  EXPECT_TRUE(l.sawPointerDown);  // the asset's own counter was added first and ran first
  EXPECT_EQ(input->touchCount, 1);
  EXPECT_TRUE(input->IsPointerDown());
  es.Press({540, 300}, 1);  // a second finger: multi-touch is off
  es.Release({540, 300});
  rt.Frame(0.016);
  EXPECT_EQ(l.downs, 1);
  EXPECT_EQ(input->touchCount, 0);
  EXPECT_EQ(clicks, 1);

  GameObject* buttonObject = GameObject::Create("Start", area->transform(), std::make_unique<RectTransform>());
  buttonObject->AddComponent<Image>();
  Button* button = buttonObject->AddComponent<Button>();
  int buttonClicks = 0;
  button->onClick.Add(Delegate<>::Function([&] { ++buttonClicks; }));
  es.TapButton(*button);
  rt.Frame(0.016);
  EXPECT_EQ(buttonClicks, 1);
  EXPECT_EQ(l.downs, 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerInputTest, DeviceSettingsAreAppliedAtCreationOnly) {
  // Settings changed later stay: the area's activations do not apply them again.
  Time::SetTargetFrameRate(30);
  DeviceSettings::SetMultiTouchEnabled(true);
  area->SetActive(false);
  area->SetActive(true);
  rt.Frame(0.016);
  EXPECT_EQ(Time::targetFrameRate(), 30);
  EXPECT_TRUE(DeviceSettings::multiTouchEnabled());
  // These settings are static, so the values the first test expects are put back.
  DeviceSettings::SetMultiTouchEnabled(false);
  Time::SetTargetFrameRate(60);
}

TEST_F(PointerInputTest, CountIsNotClampedAcrossAReset) {
  EventSystem& es = EventSystem::Get();
  es.Press({540, 300});
  rt.Frame(0.016);
  sceneCreated->Invoke();
  EXPECT_EQ(input->touchCount, 0);
  es.Release({540, 300});
  rt.Frame(0.016);
  // The press raised the count to 1, the reset cleared it and the late release took it to -1. The
  // next press only brings it back to 0, so the pointer reads as up while a finger is down.
  EXPECT_EQ(input->touchCount, -1);
  EXPECT_FALSE(input->IsPointerDown());
  es.Press({540, 300});
  rt.Frame(0.016);
  EXPECT_EQ(input->touchCount, 0);
  EXPECT_FALSE(input->IsPointerDown());
}

TEST_F(PointerInputTest, SnapshotRulesWhileFiring) {
  Listener prompt, meter;
  prompt.input = input;
  input->onPointerDown.Add<&Listener::RemovesItself>(&prompt);
  input->onPointerDown.Add<&Listener::OnDown>(&meter);
  input->onPointerDown.Add<&Listener::OnDown>(&meter);
  EventSystem& es = EventSystem::Get();
  es.Tap({540, 300});
  es.Tap({540, 300});
  rt.Frame(0.016);
  EXPECT_EQ(prompt.downs, 1);  // removed itself during the first firing
  EXPECT_EQ(meter.downs, 4);   // added twice: twice per press
  input->onPointerDown.Remove<&Listener::OnDown>(&meter);
  es.Tap({540, 300});
  rt.Frame(0.016);
  // Remove took away one of the two registrations, so the third tap adds one: 4 + 1 = 5.
  EXPECT_EQ(meter.downs, 5);
}

TEST_F(PointerInputTest, DragFlagFollowsDragsAndDeactivationDetaches) {
  EventSystem& es = EventSystem::Get();
  int drags = 0;
  input->onDrag.Add(Delegate<const PointerEventData&>::Function([&](const PointerEventData&) { ++drags; }));
  es.Press({100, 100});
  es.Move({200, 100});
  rt.Frame(0.016);
  EXPECT_TRUE(input->isDragging);
  EXPECT_EQ(drags, 1);
  es.Release({200, 100});
  rt.Frame(0.016);
  EXPECT_FALSE(input->isDragging);

  // Called directly, so the asset detaches while the area stays active.
  input->OnDisable();
  es.Tap({100, 100});
  rt.Frame(0.016);
  EXPECT_EQ(input->touchCount, 0);
  sceneCreated->Invoke();  // unsubscribed: nothing to reset, nothing breaks
  input->OnEnable();
}

}  // namespace
