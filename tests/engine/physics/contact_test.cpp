// Collision-begin and trigger-begin reports, switching colliders off, injected reports, rays.
#include "physics_fixture.h"

namespace physics_test {
namespace {

using PhysicsContacts = PhysicsTest;

TEST_F(PhysicsContacts, BeginIsReportedOncePerTouchToBothSides) {
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<Recorder>();
  GameObject* ball = Ball({0, 3, 0});
  auto* ballLog = ball->AddComponent<Recorder>();
  Step(150);  // falls, lands, rests
  ASSERT_EQ(ballLog->collisions.size(), 1u);
  ASSERT_EQ(groundLog->collisions.size(), 1u);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.01f);

  const Collision& seenByBall = ballLog->collisions[0];
  EXPECT_EQ(seenByBall.gameObject, ground);
  EXPECT_EQ(seenByBall.transform, ground->transform());
  EXPECT_EQ(seenByBall.collider, ground->GetComponent<BoxCollider>());
  EXPECT_EQ(seenByBall.rigidbody, nullptr);
  ASSERT_GE(seenByBall.contactCount, 1);
  const ContactPoint& cp = seenByBall.GetContact(0);
  // Midway between the surfaces, which overlap by up to one step of fall on arrival.
  EXPECT_NEAR(cp.point.y, 0, 0.08f);
  EXPECT_NEAR(cp.normal.y, 1, 1e-3f);  // pushes the ball up
  EXPECT_EQ(cp.thisCollider, ball->GetComponent<SphereCollider>());
  EXPECT_EQ(cp.otherCollider, ground->GetComponent<BoxCollider>());
  // The ground meets the ball at about sqrt(2 g h) = 7 m/s, moving up as the ball sees it.
  EXPECT_NEAR(seenByBall.relativeVelocity.y, 7.0f, 0.3f);
  EXPECT_EQ(seenByBall.GetContact(99).thisCollider, nullptr);

  const Collision& seenByGround = groundLog->collisions[0];
  EXPECT_EQ(seenByGround.gameObject, ball);
  EXPECT_EQ(seenByGround.rigidbody, BodyOf(ball));
  EXPECT_NEAR(seenByGround.GetContact(0).normal.y, -1, 1e-3f);
  EXPECT_NEAR(seenByGround.relativeVelocity.y, -seenByBall.relativeVelocity.y, 1e-5f);

  // Lifted off and dropped again: a new touch, a new report.
  ball->transform()->setPosition({0, 2, 0});
  Step(100);
  EXPECT_EQ(ballLog->collisions.size(), 2u);
  EXPECT_EQ(groundLog->collisions.size(), 2u);
}

// A fast body that clips a static edge and is deflected clear within the same step was still
// in contact: the touch is reported (a hit at speed is the one that matters most).
TEST_F(PhysicsContacts, AGlancingHitThatPartsWithinTheStepIsReported) {
  GameObject* crate = GameObject::Create("Crate");
  crate->transform()->setPosition({0, 0, 0});
  crate->AddComponent<BoxCollider>()->setSize({1, 1, 1});
  auto* crateLog = crate->AddComponent<Recorder>();
  GameObject* ball = Ball({-2, 0.9f, 0}, 0.5f);
  BodyOf(ball)->setUseGravity(false);
  BodyOf(ball)->setVelocity({40, 0, 0});
  Step(10);
  EXPECT_GT(ball->transform()->position().x, 2.0f);  // it flew on past the crate
  EXPECT_EQ(crateLog->collisions.size(), 1u);
}

TEST_F(PhysicsContacts, CompoundBodyReportsEachColliderPairToColliderAndBodyObjects) {
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<Recorder>();
  GameObject* root = GameObject::Create("body");
  root->transform()->setPosition({0, 1, 0});
  root->setTag("Player");
  root->AddComponent<Rigidbody>();
  auto* rootLog = root->AddComponent<Recorder>();
  Recorder* partLogs[2];
  BoxCollider* parts[2];
  for (int i = 0; i < 2; ++i) {
    GameObject* part = GameObject::Create("part", root->transform());
    part->transform()->setLocalPosition({i == 0 ? -1.0f : 1.0f, 0, 0});
    parts[i] = part->AddComponent<BoxCollider>();
    partLogs[i] = part->AddComponent<Recorder>();
  }
  Step(100);
  // Each part's own pair, once, on the part; both pairs on the body object.
  ASSERT_EQ(partLogs[0]->collisions.size(), 1u);
  ASSERT_EQ(partLogs[1]->collisions.size(), 1u);
  EXPECT_EQ(rootLog->collisions.size(), 2u);
  EXPECT_EQ(partLogs[0]->collisions[0].GetContact(0).thisCollider, parts[0]);
  EXPECT_EQ(partLogs[1]->collisions[0].GetContact(0).thisCollider, parts[1]);
  // The ground sees the body's object (and its tag), with the part as the collider.
  ASSERT_EQ(groundLog->collisions.size(), 2u);
  for (const Collision& c : groundLog->collisions) {
    EXPECT_EQ(c.gameObject, root);
    EXPECT_TRUE(c.gameObject->CompareTag("Player"));
    EXPECT_EQ(c.rigidbody, BodyOf(root));
  }
  EXPECT_NE(groundLog->collisions[0].collider, groundLog->collisions[1].collider);
}

TEST_F(PhysicsContacts, RestingBodiesAreStillFoundWhenSomethingArrives) {
  Ground();
  auto crate = [](const char* name, Vector3 at) {
    GameObject* g = GameObject::Create(name);
    g->transform()->setPosition(at);
    g->AddComponent<Rigidbody>();
    g->AddComponent<BoxCollider>();
    return g;
  };
  GameObject* resting = crate("resting", {0, 0.5f, 0});
  auto* restingLog = resting->AddComponent<Recorder>();
  Step(200);  // asleep for well over a second
  ASSERT_TRUE(BodyOf(resting)->IsSleeping());
  ASSERT_EQ(restingLog->collisions.size(), 1u);

  // A crate dropped onto it lands and stays: one report each way; then a trigger zone moved
  // over both by code overlaps each once.
  GameObject* falling = crate("falling", {0, 3, 0});
  auto* fallingLog = falling->AddComponent<Recorder>();
  Step(100);
  EXPECT_NEAR(falling->transform()->position().y, 1.5f, 0.03f);
  ASSERT_EQ(restingLog->collisions.size(), 2u);
  EXPECT_EQ(restingLog->collisions[1].gameObject, falling);
  ASSERT_EQ(fallingLog->collisions.size(), 1u);
  EXPECT_EQ(fallingLog->collisions[0].gameObject, resting);

  Step(200);
  ASSERT_TRUE(BodyOf(falling)->IsSleeping());
  GameObject* zone = GameObject::Create("zone");
  zone->transform()->setPosition({-10, 1, 0});
  auto* trigger = zone->AddComponent<BoxCollider>();
  trigger->setIsTrigger(true);
  trigger->setSize({2, 3, 2});
  auto* zoneLog = zone->AddComponent<Recorder>();
  Step(5);
  EXPECT_TRUE(zoneLog->triggers.empty());
  zone->transform()->setPosition({0, 1, 0});
  Step(5);
  EXPECT_EQ(zoneLog->triggers.size(), 2u);
}

// The broadphase makes room for more objects as they come; pairs in touch stay in touch.
TEST_F(PhysicsContacts, TouchesHoldWhileTheWorldGrowsToThousandsOfColliders) {
  Ground();
  GameObject* resting = GameObject::Create("resting");
  resting->transform()->setPosition({0, 0.5f, 0});
  resting->AddComponent<Rigidbody>();
  resting->AddComponent<BoxCollider>();
  auto* restingLog = resting->AddComponent<Recorder>();
  Step(200);
  ASSERT_TRUE(BodyOf(resting)->IsSleeping());
  ASSERT_EQ(restingLog->collisions.size(), 1u);

  for (int i = 0; i < 2500; ++i) {
    GameObject* post = GameObject::Create("post");
    const int row = i / 50, column = i % 50;  // a grid of 50 a row
    post->transform()->setPosition({100.0f + 2.0f * static_cast<float>(column), 0.5f, 2.0f * static_cast<float>(row)});
    post->AddComponent<BoxCollider>();
  }
  Step(5);
  EXPECT_TRUE(BodyOf(resting)->IsSleeping());
  EXPECT_EQ(restingLog->collisions.size(), 1u);

  // What lands on the resting crate meets it, and the crate still stands on the ground; a ball
  // dropped on one of the new posts meets that post.
  GameObject* falling = GameObject::Create("falling");
  falling->transform()->setPosition({0, 3, 0});
  falling->AddComponent<Rigidbody>();
  falling->AddComponent<BoxCollider>();
  GameObject* ball = Ball({100, 3, 0});
  auto* ballLog = ball->AddComponent<Recorder>();
  Step(100);
  EXPECT_NEAR(falling->transform()->position().y, 1.5f, 0.03f);
  EXPECT_NEAR(resting->transform()->position().y, 0.5f, 0.01f);
  ASSERT_EQ(restingLog->collisions.size(), 2u);
  EXPECT_EQ(restingLog->collisions[1].gameObject, falling);
  EXPECT_NEAR(ball->transform()->position().y, 1.5f, 0.03f);
  ASSERT_EQ(ballLog->collisions.size(), 1u);
  EXPECT_EQ(ballLog->collisions[0].gameObject->name(), "post");
}

TEST_F(PhysicsContacts, TriggersReportOverlapsAndLetBodiesThrough) {
  Ground(-10);
  GameObject* zone = GameObject::Create("zone");
  zone->transform()->setPosition({0, 0, 0});
  auto* zoneCollider = zone->AddComponent<BoxCollider>();
  zoneCollider->setSize({4, 1, 4});
  zoneCollider->setIsTrigger(true);
  auto* zoneLog = zone->AddComponent<Recorder>();
  GameObject* ball = Ball({0, 3, 0});
  auto* ballLog = ball->AddComponent<Recorder>();

  Step(60);  // ~1.2 s: through the zone, not yet at the ground
  EXPECT_LT(ball->transform()->position().y, -1.5f);
  EXPECT_NEAR(BodyOf(ball)->velocity().y, -9.81f * 60 * kStep, 0.05f);  // never slowed
  ASSERT_EQ(zoneLog->triggers.size(), 1u);
  EXPECT_EQ(zoneLog->triggers[0], ball->GetComponent<SphereCollider>());
  ASSERT_EQ(ballLog->triggers.size(), 1u);
  EXPECT_EQ(ballLog->triggers[0], zoneCollider);
  EXPECT_TRUE(zoneLog->collisions.empty());
  EXPECT_TRUE(ballLog->collisions.empty());

  // A trigger on a body against a static solid: overlap reported, no landing.
  GameObject* ghost = Ball({5, -8, 0}, 0.5f, "ghost");
  ghost->GetComponent<SphereCollider>()->setIsTrigger(true);
  auto* ghostLog = ghost->AddComponent<Recorder>();
  Step(60);
  EXPECT_EQ(ghostLog->triggers.size(), 1u);
  EXPECT_TRUE(ghostLog->collisions.empty());
  EXPECT_LT(ghost->transform()->position().y, -12);
}

TEST_F(PhysicsContacts, TriggerPartOfABodyOverlapsWhileItsSolidPartLands) {
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<Recorder>();
  GameObject* body = GameObject::Create("body");
  body->transform()->setPosition({0, 2, 0});
  body->AddComponent<Rigidbody>();
  GameObject* torso = GameObject::Create("torso", body->transform());
  torso->AddComponent<BoxCollider>();
  // A trigger reaching 1 below the torso: were it solid, the body would rest 1 higher.
  GameObject* sensor = GameObject::Create("sensor", body->transform());
  sensor->transform()->setLocalPosition({0, -0.5f, 0});
  auto* sensorCollider = sensor->AddComponent<SphereCollider>();
  sensorCollider->setRadius(1);
  sensorCollider->setIsTrigger(true);
  auto* bodyLog = body->AddComponent<Recorder>();
  Step(150);
  EXPECT_NEAR(body->transform()->position().y, 0.5f, 0.02f);
  ASSERT_EQ(groundLog->collisions.size(), 1u);
  EXPECT_EQ(groundLog->collisions[0].collider, torso->GetComponent<BoxCollider>());
  EXPECT_EQ(groundLog->triggers, std::vector<Collider*>{sensorCollider});
  EXPECT_EQ(bodyLog->collisions.size(), 1u);
  EXPECT_EQ(bodyLog->triggers.size(), 1u);
}

TEST_F(PhysicsContacts, ColliderSwitchedOffLeavesContactsAtOnce) {
  GameObject* ground = Ground();
  auto* groundCollider = ground->GetComponent<BoxCollider>();
  GameObject* ball = Ball({0, 0.5f, 0});
  auto* ballLog = ball->AddComponent<Recorder>();
  Step(20);
  ASSERT_EQ(ballLog->collisions.size(), 1u);
  float rest = ball->transform()->position().y;

  // Switched off while resting: the ball starts to fall in the very next step.
  groundCollider->setEnabled(false);
  Step();
  EXPECT_LT(ball->transform()->position().y, rest - 0.5f * 9.81f * kStep * kStep * 0.9f);
  // Switched on again while still touching: a new contact.
  groundCollider->setEnabled(true);
  Step(20);
  EXPECT_EQ(ballLog->collisions.size(), 2u);

  // Switched off by the ball's own report handler, mid-flight: nothing stops it any more.
  GameObject* second = Ball({3, 4, 0}, 0.5f, "second");
  auto* secondLog = second->AddComponent<Recorder>();
  secondLog->onCollision = [&](const Collision& c) { c.collider->setEnabled(false); };
  Step(100);
  EXPECT_EQ(secondLog->collisions.size(), 1u);
  EXPECT_LT(second->transform()->position().y, -5);
  EXPECT_LT(ball->transform()->position().y, -5);  // the first ball lost its floor too
  EXPECT_EQ(ballLog->collisions.size(), 2u);

  // A switched-off trigger stops reporting too.
  GameObject* zone = GameObject::Create("zone");
  zone->transform()->setPosition({10, 0, 0});
  auto* trigger = zone->AddComponent<SphereCollider>();
  trigger->setIsTrigger(true);
  auto* zoneLog = zone->AddComponent<Recorder>();
  trigger->setEnabled(false);
  GameObject* third = Ball({10, 2, 0}, 0.5f, "third");
  Step(50);
  EXPECT_TRUE(zoneLog->triggers.empty());
  EXPECT_LT(third->transform()->position().y, -1);
}

// Reports of one step name their parties by handle: a handler that unloads a scene (destroying
// its objects at once) drops the reports still waiting for those objects instead of reaching
// freed ones.
TEST_F(PhysicsContacts, ReportsOfAPartyDestroyedDuringDeliveryAreDropped) {
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<Recorder>();
  GameObject* first = Ball({0, 0.6f, 0}, 0.5f, "first");
  Scene& level = rt.CreateScene("Level");
  Scene& main = rt.activeScene();
  rt.SetActiveScene(level);
  GameObject* second = Ball({3, 0.6f, 0}, 0.5f, "second");
  second->AddComponent<Recorder>();
  rt.SetActiveScene(main);
  auto* firstLog = first->AddComponent<Recorder>();
  firstLog->onCollision = [&](const Collision&) { rt.UnloadScene(level); };
  Step(20);
  ASSERT_EQ(firstLog->collisions.size(), 1u);
  // The ground heard of the first ball only: the second was gone before its report.
  ASSERT_EQ(groundLog->collisions.size(), 1u);
  EXPECT_EQ(groundLog->collisions[0].collider, first->GetComponent<SphereCollider>());
}

TEST_F(PhysicsContacts, ReportsGoToEnabledComponentsOnly) {
  Ground();
  GameObject* ball = Ball({0, 1, 0});
  auto* off = ball->AddComponent<Recorder>();
  auto* on = ball->AddComponent<Recorder>();
  off->setEnabled(false);
  Step(50);
  EXPECT_TRUE(off->collisions.empty());
  EXPECT_EQ(on->collisions.size(), 1u);
}

TEST_F(PhysicsContacts, InjectedReportsReachBothSidesWithoutASimulation) {
  // A body whose collider is on a child, and a static collider far away.
  GameObject* body = GameObject::Create("body");
  body->AddComponent<Rigidbody>()->setVelocity({0, -3, 0});
  auto* bodyLog = body->AddComponent<Recorder>();
  GameObject* bone = GameObject::Create("bone", body->transform());
  auto* boneCollider = bone->AddComponent<CapsuleCollider>();
  auto* boneLog = bone->AddComponent<Recorder>();
  GameObject* wall = GameObject::Create("wall");
  wall->transform()->setPosition({100, 0, 0});
  auto* wallCollider = wall->AddComponent<BoxCollider>();
  auto* wallLog = wall->AddComponent<Recorder>();

  Physics::InjectCollision(*boneCollider, *wallCollider, {{1, 2, 3}, {-1, 0, 0}, std::nullopt});
  ASSERT_EQ(wallLog->collisions.size(), 1u);
  ASSERT_EQ(boneLog->collisions.size(), 1u);
  ASSERT_EQ(bodyLog->collisions.size(), 1u);
  const Collision& atWall = wallLog->collisions[0];
  EXPECT_EQ(atWall.gameObject, body);
  EXPECT_EQ(atWall.collider, boneCollider);
  EXPECT_EQ(atWall.rigidbody, BodyOf(body));
  EXPECT_EQ(atWall.GetContact(0).point, Vector3(1, 2, 3));
  EXPECT_EQ(atWall.GetContact(0).normal, Vector3(1, 0, 0));
  EXPECT_EQ(atWall.relativeVelocity, Vector3(0, -3, 0));
  const Collision& atBone = boneLog->collisions[0];
  EXPECT_EQ(atBone.gameObject, wall);
  EXPECT_EQ(atBone.rigidbody, nullptr);
  EXPECT_EQ(atBone.GetContact(0).normal, Vector3(-1, 0, 0));
  EXPECT_EQ(atBone.relativeVelocity, Vector3(0, 3, 0));

  Physics::InjectTrigger(*wallCollider, *boneCollider);
  EXPECT_EQ(wallLog->triggers, std::vector<Collider*>{boneCollider});
  EXPECT_EQ(boneLog->triggers, std::vector<Collider*>{wallCollider});
  EXPECT_EQ(bodyLog->triggers, std::vector<Collider*>{wallCollider});

  // A side whose collider is switched off hears nothing.
  wallCollider->setEnabled(false);
  Physics::InjectCollision(*boneCollider, *wallCollider);
  EXPECT_EQ(wallLog->collisions.size(), 1u);
  EXPECT_EQ(boneLog->collisions.size(), 2u);
}

TEST_F(PhysicsContacts, RaycastFindsTheNearestSolidCollider) {
  GameObject* ground = Ground();
  GameObject* body = GameObject::Create("body");
  body->transform()->setPosition({0, 2, 0});
  Rigidbody* rb = body->AddComponent<Rigidbody>();
  rb->setIsKinematic(true);
  BoxCollider* parts[2];
  for (int i = 0; i < 2; ++i) {
    GameObject* part = GameObject::Create("part", body->transform());
    part->transform()->setLocalPosition({i == 0 ? -2.0f : 2.0f, 0, 0});
    parts[i] = part->AddComponent<BoxCollider>();
  }
  GameObject* zone = GameObject::Create("zone");
  zone->transform()->setPosition({2, 4, 0});
  auto* trigger = zone->AddComponent<BoxCollider>();
  trigger->setIsTrigger(true);

  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({2, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, parts[1]);
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3f);

  ASSERT_TRUE(physics.Raycast({2, 10, 0}, {0, -1, 0}, hit, 100, true));
  EXPECT_EQ(hit.collider, trigger);
  ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);
  EXPECT_FALSE(physics.Raycast({0, 10, 0}, {0, -1, 0}, hit, 5));
}

// A capsule comes within a few millimetres of a turned box at one of its faces, edges or
// corners (the box's edges rounded by its margin, as the simulation has them): from 3 cm
// away, close enough for the simulation to watch the pair but too far for a touch, to 4 mm,
// which touches, whichever side moves.
TEST_F(PhysicsContacts, ACapsuleComingNearlyToTouchABoxIsFoundAtFacesEdgesAndCorners) {
  constexpr float kHalf = 0.5f, kMargin = 0.04f, kRadius = 0.1f, kFar = 0.03f, kNear = 0.004f;
  struct Case {
    Vector3 feature;  // in the box's frame: -1, 0 or 1 along each axis (one non-zero: a face)
    Vector3 boxTurn;  // Euler angles of the box
    bool capsuleMoves;
  };
  const Case cases[] = {
      {{0, 1, 0}, {0, 0, 0}, true},     {{1, 0, 0}, {0, 30, 0}, false},   {{1, 0, 1}, {0, 45, 0}, true},
      {{-1, 1, 0}, {10, 0, 35}, false}, {{1, 1, 1}, {0, 20, 0}, true},    {{-1, -1, 1}, {40, 15, 70}, false},
      {{0, 0, -1}, {80, 10, 0}, true},  {{1, -1, -1}, {5, 60, 25}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "feature " << c.feature.x << "," << c.feature.y << "," << c.feature.z
                                    << (c.capsuleMoves ? ", the capsule moves" : ", the box moves"));
    Runtime runtime;
    Physics& world = Physics::Get();
    const Quaternion turn = Quaternion::Euler(c.boxTurn);
    GameObject* box = GameObject::Create("box");
    box->transform()->SetPositionAndRotation({0, 5, 0}, turn);
    box->AddComponent<BoxCollider>()->setSize({2 * kHalf, 2 * kHalf, 2 * kHalf});
    auto* boxLog = box->AddComponent<Recorder>();
    // Out from the feature's point on the box's rounded core, the capsule's axis along the way out.
    const Vector3 out = c.feature.normalized();
    const Vector3 core = (kHalf - kMargin) * c.feature;
    const Vector3 end = core + (kMargin + kRadius + kFar) * out;
    GameObject* capsule = GameObject::Create("capsule");
    capsule->transform()->SetPositionAndRotation(box->transform()->TransformPoint(end + 0.3f * out),
                                                 turn * Quaternion::LookRotation(out, Vector3(1, 2, 3).normalized()));
    auto* shape = capsule->AddComponent<CapsuleCollider>();
    shape->setRadius(kRadius);
    shape->setHeight(0.6f + 2 * kRadius);
    shape->setDirection(2);
    GameObject* moving = c.capsuleMoves ? capsule : box;
    moving->AddComponent<Rigidbody>()->setUseGravity(false);
    world.FixedStep(kStep);
    EXPECT_EQ(boxLog->collisions.size(), 0u);
    const Vector3 closer = (kFar - kNear) * (turn * out);
    moving->transform()->setPosition(moving->transform()->position() + (c.capsuleMoves ? -closer : closer));
    world.FixedStep(kStep);
    EXPECT_EQ(boxLog->collisions.size(), 1u);
  }
}

}  // namespace
}  // namespace physics_test
