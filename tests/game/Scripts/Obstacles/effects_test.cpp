/*
 * Checks small effect components that wait for an event, a contact, a changed value or a delay and
 * then fade, copy, disable, move or play something. Make returns an inactive object, the test
 * fills in its fields and any further components, and Wake then starts it. From there a test
 * raises the trigger and counts frames of 0.1 s of game time. The checks sit just before and just
 * after the moment at which the effect is due, which pins both the delay and the rule for a
 * repeated trigger.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/Gameplay/AnimationTrigger.h"
#include "game/Scripts/Obstacles/ActivateParticleOnEvent.h"
#include "game/Scripts/Obstacles/ActivateParticleOnValueChange.h"
#include "game/Scripts/Obstacles/AddForceOnEvent.h"
#include "game/Scripts/Obstacles/DisableAfterSeconds.h"
#include "game/Scripts/Obstacles/DisableColliderAfterSeconds.h"
#include "game/Scripts/Obstacles/DisableColliderOnCollision.h"
#include "game/Scripts/Obstacles/FadeObjectOnFinish.h"
#include "game/Scripts/Obstacles/ParticlesTrigger.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "tests/game/support/LevelFixture.h"

using namespace engine;
using leveltest::SimpleEvent;
using Orvane::Thudder::Scripts::Events::DisableAfterSeconds;
using Orvane::Thudder::Scripts::Events::EventManager;
using Orvane::Thudder::Scripts::Events::ParticlesTrigger;
using ov_thudder::DisableColliderAfterSeconds;
using ov_thudder::Scripts::Gameplay::AnimationTrigger;
using testsupport::SetField;

namespace {

class EffectsTest : public leveltest::LevelFixture {
 protected:
  // An inactive object with the component, for its fields to be set before it wakes.
  template <class T>
  T* Make(const std::string& name, bool collider = false) {
    // Solid brings a collider along, which the components reacting to contacts need.
    GameObject* g = collider ? Solid(name) : GameObject::Create(name);
    g->SetActive(false);
    return g->AddComponent<T>();
  }
  static void Wake(Component* c) { c->gameObject()->SetActive(true); }
  ParticleSystem* Effect(const std::string& name) {
    auto* p = GameObject::Create(name)->AddComponent<ParticleSystem>();
    p->settings().playOnAwake = false;
    // The object is active when the component is added, so clearing playOnAwake may come too late.
    // Stop ends any play that has already begun.
    p->Stop();
    return p;
  }
  // Copies keep the name of their original and lie at the root of the scene, so the count includes
  // the original.
  int Copies(const std::string& name) {
    int n = 0;
    for (GameObject* g : rt.activeScene().rootObjects()) n += g->name() == name ? 1 : 0;
    return n;
  }
};

TEST_F(EffectsTest, TheFadeStartsFromOneOnEveryFinishAndEndsAtATenth) {
  auto* material = Asset<Material>("SeeThrough");
  auto* prop = Make<FadeObjectOnFinish>("Tree");
  auto* renderer = prop->gameObject()->AddComponent<MeshRenderer>();
  SetField(*prop, "_renderer", Handle<MeshRenderer>(renderer));
  SetField(*prop, "_transparentMaterial", material);
  Wake(prop);
  auto transparency = [&] { return renderer->propertyBlock().GetFloat(FadeObjectOnFinish::Transparency); };

  EventManager::Raise(ShowFinalCamera_Event{});
  EXPECT_EQ(renderer->material(), material);
  Frames(10);  // 1 s of 2
  float halfway = transparency();
  // A linear fade from 1 to 0.1 would stand at 0.55 after half its time. The bound of 0.5 thus
  // also holds that the fade runs faster at the start.
  EXPECT_LT(halfway, 0.5f);
  EXPECT_GT(halfway, 0.1f);
  EventManager::Raise(ShowFinalCamera_Event{});  // restarts from 1 beside the running fade
  rt.Frame(0.01);
  // The first fade is still running and would show less than 0.5, so a reading near 1 means that
  // the restarted one decides the value.
  EXPECT_GT(transparency(), 0.9f);
  // 2.5 s is longer than the whole fade, so the value must have settled at its end.
  Frames(25);
  EXPECT_FLOAT_EQ(transparency(), 0.1f);

  // A prop destroyed during its fade takes the fade with it (a step writing into the freed
  // prop would stop the sanitised test run).
  EventManager::Raise(ShowFinalCamera_Event{});
  Frames(2);
  Object::Destroy(prop->gameObject());
  // Runs 3 s, well past the time at which the fade would have ended.
  Frames(30);

  // Without a renderer the event does nothing.
  auto* bare = Make<FadeObjectOnFinish>("Rock");
  SetField(*bare, "_transparentMaterial", material);
  Wake(bare);
  EventManager::Raise(ShowFinalCamera_Event{});
  Frames(1);
}

TEST_F(EffectsTest, AParticlesTriggerCopiesItsEffectAtTheContactWithinItsLimit) {
  ParticleSystem* dust = Effect("Dust");
  auto* t = Make<ParticlesTrigger>("Crate", true);
  SetField(*t, "_collideWithTag", std::string("Player"));
  SetField(*t, "_particleSystem", Handle<ParticleSystem>(dust));
  Wake(t);
  GameObject* wall = Solid("Wall", "Ground");
  // The tag does not match, so nothing is copied and this contact does not use up the limit.
  Contact(t->gameObject(), wall, {1, 1, 1});
  EXPECT_EQ(Copies("Dust"), 1);
  Contact(t->gameObject(), body, {2, 0, 3});
  // Within the default limit only the first matching contact makes a copy, so this one adds
  // nothing.
  Contact(t->gameObject(), body, {4, 0, 4});
  ASSERT_EQ(Copies("Dust"), 2);  // the original and one copy
  // The copy was the last object created at the root, so it is the last in the list. It must lie
  // at the first contact point, not the second.
  GameObject* copy = rt.activeScene().rootObjects().back();
  EXPECT_EQ(copy->transform()->position(), Vector3(2, 0, 3));

  auto* endless = Make<ParticlesTrigger>("Barrel", true);
  SetField(*endless, "_particleSystem", Handle<ParticleSystem>(dust));
  // A limit of -1 lifts the cap: three contacts add three copies to the two objects there, which
  // makes 5. No tag is set here, and the wall is accepted.
  SetField(*endless, "_particlesLimit", -1);
  Wake(endless);
  for (int i = 0; i < 3; ++i) Contact(endless->gameObject(), wall);
  EXPECT_EQ(Copies("Dust"), 5);
}

TEST_F(EffectsTest, DelayedSwitchesRunOnGameTimeAndFollowTheirRestartRules) {
  auto* onContact = Make<DisableColliderOnCollision>("Plank", true);
  Wake(onContact);
  Collider* plank = onContact->GetComponent<Collider>();
  GameObject* floor = Solid("Floor", "Ground");
  Contact(onContact->gameObject(), body);  // not the ground: nothing
  EXPECT_FALSE(onContact->waitRoutineHandler().IsRunning());
  Contact(onContact->gameObject(), floor);
  // The switch is due 2 s after the first ground contact. At 1.9 s the plank is still solid and at
  // 2.1 s it is not; a restart at the second contact would have moved this to 3.5 s.
  Frames(15);
  Contact(onContact->gameObject(), floor);  // while pending: not restarted
  Frames(4);
  EXPECT_TRUE(plank->enabled());
  Frames(2);
  EXPECT_FALSE(plank->enabled());

  auto* afterActivation = Make<DisableColliderAfterSeconds>("Gate", true);
  SetField(*afterActivation, "_disableAfterThisSeconds", 1.0f);
  Wake(afterActivation);
  Collider* gate = afterActivation->GetComponent<Collider>();
  Time::SetTimeScale(0.5f);
  // At half speed 1 s of game time takes 20 frames, so the gate is still solid after 19 and off
  // after 21.
  Frames(19);
  EXPECT_TRUE(gate->enabled());
  Frames(2);
  EXPECT_FALSE(gate->enabled());
  // Put back to full speed because the frame counts for the sign below rely on it.
  Time::SetTimeScale(1);

  auto* hide = Make<DisableAfterSeconds>("Sign");
  SetField(*hide, "_disableAfterThisSeconds", 1.0f);
  Wake(hide);
  GameObject* sign = hide->gameObject();
  Frames(6);
  sign->SetActive(false);
  sign->SetActive(true);  // restarts from here
  // 1.2 s have passed since the first activation but only 0.6 s since the second, so a sign that
  // is still active proves the restart. Five more frames bring it to 1.1 s.
  Frames(6);
  EXPECT_TRUE(sign->activeSelf());
  Frames(5);
  EXPECT_FALSE(sign->activeSelf());
}

TEST_F(EffectsTest, ABobRisesAndComesBackAlongItsCurve) {
  auto* bob = Make<AddForceOnEvent>("Buoy");
  SimpleEvent* wave = Asset<SimpleEvent>("Wave");
  SetField(*bob, "_whenToAddForce", wave);
  // With a straight curve from 0 to 1 the height can be worked out by hand: 1.5 units up in 1 s
  // and the same way down in the next.
  SetField(*bob, "_animationCurve", AnimationCurve::Linear(0, 0, 1, 1));
  bob->transform()->setPosition({3, 2, 1});
  Wake(bob);
  wave->Invoke();
  Frames(5);
  EXPECT_NEAR(bob->transform()->position().y, 2.75f, 1e-4f);  // halfway up, linear curve
  Frames(5);
  EXPECT_NEAR(bob->transform()->position().y, 3.5f, 1e-4f);
  Frames(5);
  EXPECT_NEAR(bob->transform()->position().y, 2.75f, 1e-4f);
  // One frame more than the 2 s of the whole movement, so the object is back at its starting
  // height of 2.
  Frames(6);
  EXPECT_NEAR(bob->transform()->position().y, 2.0f, 1e-4f);
  EXPECT_EQ(bob->transform()->position().x, 3);
}

TEST_F(EffectsTest, OnceOnlyTriggersFireOnceAndTheValueWatcherEveryTime) {
  auto clip = std::make_unique<AnimationClip>("Open");
  clip->setLength(1);
  auto controller = std::make_unique<AnimatorController>("Door");
  controller->AddState("Closed", nullptr);
  controller->AddState("Open", rt.AddAsset(std::move(clip)));
  auto* trigger = Make<AnimationTrigger>("Door", true);
  auto* animator = trigger->gameObject()->AddComponent<Animator>();
  // The clip and the controller are handed over to the runtime, and the plain pointers it returns
  // are used from then on.
  animator->setController(rt.AddAsset(std::move(controller)));
  SetField(*trigger, "_onTriggerWithTag", std::string("Player"));
  SetField(*trigger, "_animationStateName", std::string("Open"));
  Wake(trigger);
  rt.Frame(0.1);
  GameObject* ball = Trigger("Ball", "Balls");
  Overlap(trigger->gameObject(), ball);
  EXPECT_FALSE(trigger->played());
  Overlap(trigger->gameObject(), body);
  EXPECT_TRUE(trigger->played());
  // The state shows up as the next one with a transition time of 0.1 s, so the trigger blends into
  // it and does not jump.
  EXPECT_EQ(animator->nextStateName(), "Open");
  EXPECT_FLOAT_EQ(animator->transitionDuration(), 0.1f);

  SimpleEvent* go = Asset<SimpleEvent>("Go");
  ParticleSystem* confetti = Effect("Confetti");
  auto* onEvent = Make<ActivateParticleOnEvent>("Cannon");
  SetField(*onEvent, "_whenToActivate", go);
  SetField(*onEvent, "_particleSystem", Handle<ParticleSystem>(confetti));
  Wake(onEvent);
  go->Invoke();
  EXPECT_TRUE(confetti->isPlaying());
  // Stopped by hand so that the second event could be seen to start it again. It stays off because
  // the trigger is used up.
  confetti->Stop();
  go->Invoke();
  EXPECT_FALSE(confetti->isPlaying());

  auto* watcher = Make<ActivateParticleOnValueChange>("Fountain");
  // No particle system is assigned to the watcher, so it has to use the one on its own object.
  // Adding it before Wake leaves time to turn playOnAwake off.
  auto* own = watcher->gameObject()->AddComponent<ParticleSystem>();
  own->settings().playOnAwake = false;
  SetField(*watcher, "_variable", ground);
  SetField(*watcher, "_activateOnVal", true);
  Wake(watcher);
  int plays = 0;
  for (bool value : {true, false, true}) {
    ground->SetValue(value);
    plays += own->isPlaying() ? 1 : 0;
    // Clears the live particles as well, so that isPlaying in the next round tells only about that
    // round.
    own->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  }
  // Of the three values only the two that equal _activateOnVal start the effect.
  EXPECT_EQ(plays, 2);
}

}  // namespace
