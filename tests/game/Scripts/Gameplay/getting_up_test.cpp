// After the landing the body gets up under its animator and turns to the finish view; the
// finish line fades as the body passes.
#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/Scripts/Gameplay/PlayerAnimationsHandler.h"
#include "game/Scripts/Utils/FinishLine.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "tests/game/support/flight_support.h"

namespace flight_test {
namespace {

using namespace engine;
using Orvane::Systems::Core::ReactiveVariables::BoolVariable;

// The wait is bracketed: 1.9 s after the ground variable turns true the animator is still off, and
// at 2.1 s it is on. By then the root has been brought to the hips, so the body stands up where it
// fell and not where the root was left.
TEST_F(FlightTest, TwoSecondsAfterTheLandingTheBodyStandsUpAtItsHipsAndTurnsForTheFinish) {
  auto clip = std::make_unique<AnimationClip>("GettingUp");
  // A single key makes a constant pose: the hips are held 0.5 above the root for as long as the
  // state plays.
  clip->AddPositionKey("Hips", 0, {0, 0.5f, 0});
  auto controller = std::make_unique<AnimatorController>("Body");
  controller->AddState("Getting up", rt.AddAsset(std::move(clip)));
  auto* ground = Asset<BoolVariable>();
  GameObject* floor = GameObject::Create("Floor");
  // The box is 1 high and centred at -0.5, so its top is at y 0, and the hips sphere of radius 0.2
  // at height 0.2 just touches it.
  floor->transform()->setPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->setSize({100, 1, 100});

  GameObject* root = GameObject::Create("Body");
  root->SetActive(false);
  // Starts turned by 40 degrees, so the yaw of 0 expected after getting up proves that the root
  // was straightened.
  root->transform()->setEulerAngles({0, 40, 0});
  auto* animator = root->AddComponent<Animator>();
  animator->setController(rt.AddAsset(std::move(controller)));
  animator->setEnabled(false);  // off since the release
  GameObject* hips = GameObject::Create("Hips", root->transform());
  hips->transform()->setPosition({12, 0.2f, 3});  // lying where the flight ended
  hips->AddComponent<SphereCollider>()->setRadius(0.2f);
  auto* hipsBody = hips->AddComponent<Rigidbody>();
  auto* handler = root->AddComponent<PlayerAnimationsHandler>();
  handler->_playerHitGround = ground;
  handler->_hips = hips->transform();
  root->SetActive(true);

  // Time spent before the landing must not count towards the 2 s.
  Run(0.5);
  ground->SetValue(true);
  Run(1.9);
  EXPECT_FALSE(animator->enabled());
  Run(0.2);
  EXPECT_TRUE(animator->enabled());
  Vector3 at = root->transform()->position();
  EXPECT_NEAR(at.x, 12, 0.05f);
  EXPECT_NEAR(at.z, 3, 0.05f);
  // Only x and z match the lying hips; the root is expected at height 0.5, not at their 0.2.
  EXPECT_FLOAT_EQ(at.y, 0.5f);
  EXPECT_NEAR(root->transform()->eulerAngles().y, 0, 0.01f);
  Run(1);  // standing, held by the pose: not sliding back to the floor
  EXPECT_TRUE(hipsBody->isKinematic());
  // The root at 0.5 plus the clip's offset of 0.5 puts the hips at height 1. A body still driven
  // by physics would have dropped from there within the second.
  EXPECT_LT(Vector3::Distance(hips->transform()->position(), at + Vector3(0, 0.5f, 0)), 1e-3f);

  EventManager::Raise(ShowFinalCamera_Event{});
  Run(1.1);
  EXPECT_NEAR(root->transform()->eulerAngles().y, 90, 0.01f);
}

TEST_F(FlightTest, EveryPlayerColliderEnteringTheFinishLineStartsAFadeFromOpaque) {
  GameObject* line = GameObject::Create("FinishLine");
  auto* trigger = line->AddComponent<BoxCollider>();
  trigger->setIsTrigger(true);
  auto* renderer = line->AddComponent<SkinnedMeshRenderer>();
  auto* transparent = Asset<Material>();
  auto* finish = line->AddComponent<ov_thudder::Scripts::Utils::FinishLine>();
  finish->_renderer = renderer;
  finish->_transparentMaterial = transparent;
  // The crate carries no "Player" tag, so its entry must leave the renderer's material unset.
  GameObject* crate = GameObject::Create("Crate");
  GameObject* body = GameObject::Create("Hips");
  body->setTag("Player");
  auto* bodyCollider = body->AddComponent<SphereCollider>();
  int id = ov_thudder::Scripts::Utils::FinishLine::Transparency();

  Physics::InjectTrigger(*trigger, *crate->AddComponent<SphereCollider>());
  rt.Frame(0.02);
  EXPECT_EQ(renderer->material(), nullptr);
  Physics::InjectTrigger(*trigger, *bodyCollider);
  // The material is swapped during the entry itself, before a frame runs; only the fade value
  // needs frames.
  EXPECT_EQ(renderer->material(), transparent);
  rt.Frame(0.02);
  EXPECT_NEAR(renderer->propertyBlock().GetFloat(id), 1, 0.02f);  // the block reaches it at the first step
  Run(1);
  // About 1 s into the fade. This value is the yardstick for the second entry: a fade that simply
  // went on could only be lower a frame later.
  float midway = renderer->propertyBlock().GetFloat(id);
  EXPECT_LT(midway, 0.9f);
  Physics::InjectTrigger(*trigger, *bodyCollider);  // a second entry fades from 1 again
  rt.Frame(0.02);
  EXPECT_GT(renderer->propertyBlock().GetFloat(id), midway);
  Run(2.5);
  // The fade ends at 0.1, so the line stays faintly visible. It is over 2.52 s after the second
  // entry.
  EXPECT_FLOAT_EQ(renderer->propertyBlock().GetFloat(id), 0.1f);
}

}  // namespace
}  // namespace flight_test
