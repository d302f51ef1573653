// Rigid bodies: gravity, forces, drag, kinematic switching, frozen axes and the pose sync.
#include "physics_fixture.h"

namespace physics_test {
namespace {

using PhysicsBody = PhysicsTest;

TEST_F(PhysicsBody, FreeFallFollowsTheStepwiseIntegration) {
  GameObject* g = GameObject::Create("falling");
  g->transform()->setPosition({1, 10, 2});
  Rigidbody* rb = g->AddComponent<Rigidbody>();
  const int n = 50;
  Step(n);
  // Velocity first, then position: v_n = -g n dt, y_n = y0 - g dt^2 n (n + 1) / 2.
  EXPECT_NEAR(rb->velocity().y, -9.81f * n * kStep, 1e-3f);
  EXPECT_NEAR(g->transform()->position().y, 10 - 9.81f * kStep * kStep * n * (n + 1) / 2, 1e-3f);
  EXPECT_FLOAT_EQ(g->transform()->position().x, 1);
  EXPECT_FLOAT_EQ(g->transform()->position().z, 2);

  rb->setUseGravity(false);
  Vector3 v = rb->velocity();
  Step(10);
  EXPECT_NEAR(rb->velocity().y, v.y, 1e-4f);
}

TEST_F(PhysicsBody, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float immediate;  // x velocity right after the call
    float afterStep;  // x velocity after one step
  };
  // mass 2, value 10, step 0.02
  const Case cases[] = {
      {ForceMode::Force, 0, 10 * kStep / 2},
      {ForceMode::Acceleration, 0, 10 * kStep},
      {ForceMode::Impulse, 5, 5},
      {ForceMode::VelocityChange, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameObject* g = GameObject::Create("pushed");
    Rigidbody* rb = g->AddComponent<Rigidbody>();
    rb->setMass(2);
    rb->setUseGravity(false);
    rb->AddForce({10, 0, 0}, c.mode);
    EXPECT_NEAR(rb->velocity().x, c.immediate, 1e-5f);
    Step();
    EXPECT_NEAR(rb->velocity().x, c.afterStep, 1e-5f);
    Step();  // a continuous force lasts one step only
    EXPECT_NEAR(rb->velocity().x, c.afterStep, 1e-5f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-6f);
    Object::Destroy(g);
    rt.Frame(0);
  }
}

TEST_F(PhysicsBody, ExplosionPushFallsLinearlyToZeroAtTheRadius) {
  struct Case {
    Vector3 centre;
    float upwards;
    Vector3 expected;  // velocity change of a unit-mass ball at the origin, radius 0.5
  };
  const float f = 10, radius = 2;
  const float r2 = 0.70710678f;
  const Case cases[] = {
      {{-1.0f, 0, 0}, 0, {7.5f, 0, 0}},               // surface 0.5 away: 10 × (1 − 0.5 / 2)
      {{-1.5f, 0, 0}, 0, {5, 0, 0}},                  // surface 1 away
      {{0, 0, 2.5f}, 0, {0, 0, 0}},                   // surface exactly at the radius
      {{-3.5f, 0, 0}, 0, {0, 0, 0}},                  // beyond the radius
      {{-0.2f, 0, 0}, 0, {10, 0, 0}},                 // centre inside the ball: full strength
      {{-1.0f, 0, 0}, 1, {7.5f * r2, 7.5f * r2, 0}},  // lowered centre lifts the push
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.centre.x << "," << c.centre.z << " up " << c.upwards);
    GameObject* g = Ball({0, 0, 0});
    Rigidbody* rb = BodyOf(g);
    rb->setUseGravity(false);
    rb->AddExplosionForce(f, c.centre, radius, c.upwards, ForceMode::Impulse);
    Vector3 v = rb->velocity();
    EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
    Object::Destroy(g);
    rt.Frame(0);
  }

  // As a continuous force it acts over the next step, on a body given its collider just now.
  GameObject* piece = GameObject::Create("piece");
  piece->AddComponent<BoxCollider>();  // static until the body arrives
  Rigidbody* rb = piece->AddComponent<Rigidbody>();
  rb->setMass(4);
  rb->setUseGravity(false);
  rb->AddExplosionForce(f, {-1.5f, 0, 0}, radius);  // box surface 1 away
  Step();
  EXPECT_NEAR(rb->velocity().x, 5 * kStep / 4, 1e-5f);
}

TEST_F(PhysicsBody, DragDampsEachStepByOneOverOnePlusDragTimesStep) {
  GameObject* g = Ball({0, 0, 0});
  Rigidbody* rb = BodyOf(g);
  rb->setUseGravity(false);
  rb->setDrag(2);
  rb->setAngularDrag(1);
  rb->setVelocity({10, 0, 0});
  rb->setAngularVelocity({0, 4, 0});
  Step();
  EXPECT_NEAR(rb->velocity().x, 10 / (1 + 2 * kStep), 1e-4f);
  EXPECT_NEAR(rb->angularVelocity().y, 4 / (1 + 1 * kStep), 1e-4f);
  // Damping comes before the step moves the body.
  EXPECT_NEAR(g->transform()->position().x, 10 / (1 + 2 * kStep) * kStep, 1e-5f);
  Step(49);
  EXPECT_NEAR(rb->velocity().x, 10 / std::pow(1 + 2 * kStep, 50.0f), 1e-3f);

  LogCapture log;
  rb->setDrag(-1);
  EXPECT_EQ(rb->drag(), 0);
  EXPECT_TRUE(log.Contains("Rigidbody on 'Ball': drag must be zero or more, got -1; using 0"));
}

TEST_F(PhysicsBody, KinematicBodiesIgnoreForcesAndFollowTheirTransform) {
  Ground();
  GameObject* k = GameObject::Create("pusher");
  k->transform()->setPosition({-2, 0.5f, 0});
  Rigidbody* kb = k->AddComponent<Rigidbody>();
  kb->setIsKinematic(true);
  k->AddComponent<BoxCollider>();
  GameObject* ball = Ball({0, 0.5f, 0});

  kb->AddForce({100, 0, 0}, ForceMode::VelocityChange);
  kb->AddExplosionForce(100, {-3, 0.5f, 0}, 5);
  Step(10);
  EXPECT_EQ(k->transform()->position(), Vector3(-2, 0.5f, 0));
  EXPECT_EQ(kb->velocity(), Vector3::zero());

  // Moved by code, it sweeps into the resting ball and pushes it along.
  for (int i = 0; i < 40; ++i) {
    k->transform()->Translate({0.05f, 0, 0}, Space::World);
    Step();
  }
  EXPECT_NEAR(k->transform()->position().x, 0, 1e-4f);
  EXPECT_GT(ball->transform()->position().x, 0.9f);

  // Velocity given while kinematic is the velocity it starts with as a dynamic body.
  kb->setVelocity({0, 3, 0});
  EXPECT_EQ(kb->velocity(), Vector3(0, 3, 0));
  kb->setIsKinematic(false);
  EXPECT_NEAR(kb->velocity().y, 3, 1e-5f);
  Step();
  EXPECT_NEAR(kb->velocity().y, 3 - 9.81f * kStep, 1e-3f);
  // And turning kinematic stops it where it is.
  kb->setIsKinematic(true);
  Vector3 at = k->transform()->position();
  Step(5);
  EXPECT_EQ(k->transform()->position(), at);
  EXPECT_EQ(kb->velocity(), Vector3::zero());
}

TEST_F(PhysicsBody, FrozenAxesStayPut) {
  GameObject* g = Ball({0, 5, 0});
  Rigidbody* rb = BodyOf(g);
  rb->setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  rb->setVelocity({2, 0, 0});
  rb->AddTorque({0, 0, 50}, ForceMode::Impulse);
  Step(25);
  EXPECT_FLOAT_EQ(g->transform()->position().y, 5);
  EXPECT_NEAR(g->transform()->position().x, 2 * 25 * kStep, 1e-4f);
  EXPECT_EQ(g->transform()->rotation(), Quaternion::identity());
  EXPECT_EQ(rb->velocity().y, 0);
}

TEST_F(PhysicsBody, TransformAndBodyStayInSyncBothWays) {
  GameObject* g = Ball({0, 0, 0});
  Rigidbody* rb = BodyOf(g);
  rb->setUseGravity(false);
  rb->setAngularDrag(0);
  rb->setVelocity({1, 0, 0});
  rb->setAngularVelocity({0, 0, 1});
  Step(10);
  EXPECT_NEAR(g->transform()->position().x, 10 * kStep, 1e-5f);
  // One second at 1 rad/s about z turns the body as AngleAxis does.
  Step(40);
  EXPECT_LT(Quaternion::Angle(g->transform()->rotation(), Quaternion::AngleAxis(Mathf::Rad2Deg, Vector3::forward())),
            0.01f);

  // Moved by code: the body is teleported and keeps its velocity.
  g->transform()->setPosition({5, 5, 5});
  Step();
  EXPECT_NEAR(g->transform()->position().x, 5 + kStep, 1e-5f);
  EXPECT_NEAR(g->transform()->position().y, 5, 1e-5f);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
}

TEST_F(PhysicsBody, NestedBodiesWriteTheirWorldPoses) {
  // A dynamic child under a dynamic parent: each ends where its own simulation put it.
  GameObject* parent = Ball({0, 10, 0}, 0.5f, "parent");
  GameObject* child = Ball({3, 10, 0}, 0.5f, "child");
  child->transform()->SetParent(parent->transform());
  BodyOf(parent)->setVelocity({1, 0, 0});
  BodyOf(child)->setVelocity({0, 0, -1});
  Step(50);
  Vector3 p = parent->transform()->position();
  Vector3 c = child->transform()->position();
  EXPECT_NEAR(p.x, 1, 1e-3f);
  EXPECT_NEAR(c.x, 3, 1e-3f);
  EXPECT_NEAR(c.z, -1, 1e-3f);
  EXPECT_NEAR(p.y, c.y, 1e-4f);
}

TEST_F(PhysicsBody, CollidersOnChildrenShapeTheBodyAndItsCentreOfMass) {
  Ground();
  // Two unit cubes on children at x = ±1 under one body: a dumbbell resting flat.
  GameObject* root = GameObject::Create("dumbbell");
  root->transform()->setPosition({0, 3, 0});
  Rigidbody* rb = root->AddComponent<Rigidbody>();
  for (float x : {-1.0f, 1.0f}) {
    GameObject* part = GameObject::Create("part", root->transform());
    part->transform()->setLocalPosition({x, 0, 0});
    part->AddComponent<BoxCollider>();
  }
  GameObject* heavy = GameObject::Create("heavy", root->transform());
  heavy->transform()->setLocalPosition({1, 0, 0});
  heavy->transform()->setLocalScale({1, 1, 3});
  heavy->AddComponent<BoxCollider>()->setSize({1, 1, 1});
  // Volumes 1, 1 and 3: the centre of mass sits at x = (−1 + 1 + 3) / 5.
  EXPECT_NEAR(rb->worldCenterOfMass().x, 0.6f, 1e-5f);
  Step(150);
  EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.02f);
  EXPECT_LT(Quaternion::Angle(root->transform()->rotation(), Quaternion::identity()), 1.0f);
  EXPECT_TRUE(rb->IsSleeping());
}

TEST_F(PhysicsBody, TransformScaleSizesTheColliders) {
  Ground();
  GameObject* stand = GameObject::Create("stand");
  stand->transform()->setLocalScale({2, 2, 2});
  GameObject* block = GameObject::Create("block", stand->transform());
  block->transform()->setLocalPosition({0, 0.5f, 0});
  block->transform()->setLocalScale({1, 2, 1});
  block->AddComponent<BoxCollider>();  // 1 × 1 × 1, scaled to 2 × 4 × 2, centre at y = 1
  GameObject* ball = Ball({0, 6, 0});
  Step(150);
  EXPECT_NEAR(ball->transform()->position().y, 3.5f, 0.02f);

  // Scale changed at run time: the shape follows before the next step.
  block->transform()->setLocalScale({1, 1, 1});  // now 2 × 2 × 2, top at y = 2
  BodyOf(ball)->WakeUp();
  Step(150);
  EXPECT_NEAR(ball->transform()->position().y, 2.5f, 0.02f);
}

TEST_F(PhysicsBody, SlowMotionKeepsTheTrajectoryPerGameSecond) {
  struct Counter : Behaviour {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  struct Result {
    Vector3 position, velocity;
    double realSeconds;
  };
  auto fly = [](float timeScale) {
    Runtime local;
    Time::SetTimeScale(timeScale);
    Time::SetFixedDeltaTime(0.02f * timeScale);
    GameObject* g = GameObject::Create("projectile");
    g->AddComponent<SphereCollider>();
    Rigidbody* rb = g->AddComponent<Rigidbody>();
    rb->setDrag(0.3f);
    rb->setVelocity({4, 6, 0});
    auto* counter = g->AddComponent<Counter>();
    local.Frame(0);  // runs Start
    int wanted = static_cast<int>(std::lround(1.0 / (0.02 * timeScale)));
    while (counter->steps < wanted) local.Frame(0.02);
    return Result{g->transform()->position(), rb->velocity(), Time::realtimeSinceStartup()};
  };
  Result normal = fly(1);
  Result slow = fly(0.2f);
  // Five times the real time, the same number of steps per real second, the same flight.
  EXPECT_NEAR(slow.realSeconds, 5 * normal.realSeconds, 0.05);
  EXPECT_NEAR(slow.velocity.x, normal.velocity.x, 0.01f);
  EXPECT_NEAR(slow.velocity.y, normal.velocity.y, 0.05f);
  EXPECT_NEAR(slow.position.x, normal.position.x, 0.05f);
  EXPECT_NEAR(slow.position.y, normal.position.y, 0.12f);
  // Both close to the continuous flight: x = 4 (1 − e^−0.3) / 0.3.
  EXPECT_NEAR(slow.position.x, 4 * (1 - std::exp(-0.3f)) / 0.3f, 0.02f);
}

TEST_F(PhysicsBody, BadValuesAreRejectedWithAMessage) {
  GameObject* g = Ball({0, 0, 0}, 0.5f, "odd");
  GameObject* plain = Ball({10, 0, 0}, 0.5f, "plain");  // the same fall with nothing refused
  Rigidbody* rb = BodyOf(g);
  LogCapture log;
  rb->setMass(-3);
  EXPECT_FLOAT_EQ(rb->mass(), 1e-7f);
  rb->AddForce({NAN, 0, 0});
  rb->setVelocity({0, INFINITY, 0});
  Step();
  // The refused force and velocity leave the step to gravity alone.
  EXPECT_LT(rb->velocity().y, 0);
  EXPECT_EQ(rb->velocity(), BodyOf(plain)->velocity());
  EXPECT_EQ(g->transform()->position(), plain->transform()->position() - Vector3(10, 0, 0));
  EXPECT_TRUE(log.Contains("Rigidbody on 'odd': mass must be positive, got -3; using 1e-07"));
  EXPECT_TRUE(log.Contains("Rigidbody on 'odd': force (nan, 0, 0) is not finite; ignored"));
  EXPECT_TRUE(log.Contains("Rigidbody on 'odd': velocity (0, inf, 0) is not finite; ignored"));

  GameObject* twice = GameObject::Create("twice");
  twice->AddComponent<Rigidbody>();
  twice->AddComponent<Rigidbody>();
  EXPECT_TRUE(log.Contains("Rigidbody on 'twice': the object already has a rigid body; this one is ignored"));
  EXPECT_EQ(physics.bodyCount(), 3);  // odd, plain and the first of twice
}

}  // namespace
}  // namespace physics_test
