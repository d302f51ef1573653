#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentSource.h"
#include "engine/data/Validation.h"

using namespace engine;

namespace animation_event_test {

// Writes down every animation event it receives.
struct EventProbe : Behaviour {
  std::vector<std::string>* log = nullptr;
  void Hit() { log->push_back(name() + "Hit"); }
  void Done() { log->push_back(name() + "Done"); }
};
struct DerivedProbe : EventProbe {};

}  // namespace animation_event_test

using namespace animation_event_test;

ENGINE_REGISTER_TYPE_AS(animation_event_test::EventProbe, "AnimationEventTestProbe")
ENGINE_REGISTER_ANIMATION_EVENT(EventProbe, Hit)
ENGINE_REGISTER_ANIMATION_EVENT(EventProbe, Done)

namespace {

// "Pop" (1 s, not looping) calls Hit at 0 and at 0.5 and ends with Done; "Loop" (1 s, looping)
// calls Hit at 0.25 and ends every pass with Done.
class AnimationEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto pop = std::make_unique<AnimationClip>("Pop");
    pop->setLength(1);
    pop->AddEvent(0.5f, "Hit");
    pop->AddEvent(0, "Hit");
    auto loop = std::make_unique<AnimationClip>("Loop", true);
    loop->setLength(1);
    loop->AddEvent(0.25f, "Hit");
    auto ctrl = std::make_unique<AnimatorController>("Texts");
    ctrl->AddState("Pop", rt.AddAsset(std::move(pop)), 1, "Done");
    ctrl->AddState("Loop", rt.AddAsset(std::move(loop)), 2, "Done");
    ctrl->AddState("Quiet", nullptr);
    controller = rt.AddAsset(std::move(ctrl));
    object = GameObject::Create("Text");
    probe = object->AddComponent<EventProbe>();
    probe->log = &log;
    animator = object->AddComponent<Animator>();
    animator->setController(controller);
  }
  void Frames(int n, double step = 0.1) {
    for (int i = 0; i < n; ++i) rt.Frame(step);
  }

  Runtime rt;
  std::vector<std::string> log;
  AnimatorController* controller;
  GameObject* object;
  EventProbe* probe;
  Animator* animator;
};

TEST_F(AnimationEventTest, AClipCallsItsEventsOnceEachAndTheStateEndOnce) {
  rt.Frame(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"Hit"}));  // the event at 0 fires as the state starts
  Frames(4);                                          // up to 0.5 s
  EXPECT_EQ(log, (std::vector<std::string>{"Hit", "Hit"}));
  Frames(10);  // past the end: Done once, nothing more
  EXPECT_EQ(log, (std::vector<std::string>{"Hit", "Hit", "Done"}));

  // Played again, the clip calls them again; a jump into the middle skips what lies before.
  log.clear();
  animator->Play("Pop", 0.6f);
  Frames(5);
  EXPECT_EQ(log, (std::vector<std::string>{"Done"}));
}

TEST_F(AnimationEventTest, ALoopingStateCallsItsEventsEveryPassAtItsSpeed) {
  animator->Play("Loop");
  animator->Advance(1.0f);  // speed 2: two passes of the clip in one step
  EXPECT_EQ(log, (std::vector<std::string>{"Hit", "Done", "Hit", "Done"}));
}

TEST_F(AnimationEventTest, DuringACrossFadeBothStatesCallTheirEvents) {
  animator->Play("Quiet");
  rt.Frame(0.1);
  animator->Play("Loop", 0.1f);
  animator->CrossFadeInFixedTime("Pop", 0.5f);
  rt.Frame(0.1);  // Loop 0.1 -> 0.3 of its clip, Pop enters at 0
  EXPECT_EQ(log, (std::vector<std::string>{"Hit", "Hit"}));
}

TEST_F(AnimationEventTest, EventsReachEveryReceiverOnTheObjectAndReportWhenNobodyListens) {
  auto* second = object->AddComponent<DerivedProbe>();  // a derived type receives its base's methods
  second->setName("Second");
  second->log = &log;
  rt.Frame(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"Hit", "SecondHit"}));

  Object::Destroy(probe);
  Object::Destroy(second);
  rt.Frame(0.1);
  LogCapture capture;
  Frames(10);
  EXPECT_TRUE(capture.Contains("Animation end event 'Done' of state 'Pop' (clip 'Pop') on 'Text' has no receiver"))
      << testing::PrintToString(capture.texts());
}

TEST(AnimationEventContent, ValidationNamesUnknownMethodsAndEventsOutsideTheClip) {
  AssetDatabase db(ContentSource::Memory({{"assets/anim.json", R"({"assets": [
    {"type": "AnimationClip", "name": "Fade", "fields": {"length": 1,
      "events": [{"time": 0.5, "functionName": "Hit"}, {"time": 2, "functionName": "Hit"},
                 {"time": 1, "functionName": "Vanish"}]}},
    {"type": "AnimatorController", "name": "Ctrl", "fields": {"states": [
      {"name": "Fade", "clip": "Fade", "onEnd": "Explode"}, {"name": "Calm", "clip": "Fade", "onEnd": "Done"}]}}
  ]})"}}));
  ValidationReport report = Validate(db);
  std::vector<std::string> messages;
  for (auto& f : report.faults) messages.push_back(f.message);
  EXPECT_EQ(messages.size(), 3u) << testing::PrintToString(messages);
  auto has = [&](const std::string& fragment) {
    for (auto& m : messages)
      if (m.find(fragment) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("event 'Hit' at 2"));
  EXPECT_TRUE(has("event 'Vanish' names no method"));
  EXPECT_TRUE(has("state 'Fade': onEnd 'Explode' names no method"));
}

}  // namespace
