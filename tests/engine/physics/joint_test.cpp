// Configurable joints: chains, limits, drives, and freeing bodies.
#include "engine/physics/PhysicsSettings.h"
#include "physics_fixture.h"
#include "tests/engine/data/SetField.h"

namespace physics_test {
namespace {

using M = ConfigurableJointMotion;

class PhysicsJoints : public PhysicsTest {
 protected:
  GameObject* Link(Vector3 position, const char* name = "link") {
    GameObject* g = GameObject::Create(name);
    g->transform()->setPosition(position);
    g->AddComponent<Rigidbody>();
    g->AddComponent<CapsuleCollider>()->setHeight(1);  // radius 0.5: a ball-ended stub
    return g;
  }
  static ConfigurableJoint* Tie(GameObject* g, Rigidbody* to, Vector3 anchor, M linear, M angular) {
    auto* j = g->AddComponent<ConfigurableJoint>();
    j->setConnectedBody(to);
    j->setAnchor(anchor);
    j->setXMotion(linear);
    j->setYMotion(linear);
    j->setZMotion(linear);
    j->setAngularXMotion(angular);
    j->setAngularYMotion(angular);
    j->setAngularZMotion(angular);
    return j;
  }
};

TEST_F(PhysicsJoints, ChainHangsTogetherWhileSwinging) {
  // Three links 1 apart below a world anchor at y = 10, each tied at its top.
  GameObject* links[3];
  for (int i = 0; i < 3; ++i) {
    links[i] = Link({0, 9.5f - i, 0});
    Tie(links[i], i == 0 ? nullptr : BodyOf(links[i - 1]), {0, 0.5f, 0}, M::Locked, M::Free);
  }
  BodyOf(links[2])->setVelocity({6, 0, 2});
  float worst = 0;
  for (int step = 0; step < 300; ++step) {
    Step();
    Vector3 top{0, 10, 0};
    for (GameObject* link : links) {
      Transform* t = link->transform();
      worst = std::max(worst, Vector3::Distance(t->TransformPoint({0, 0.5f, 0}), top));
      top = t->TransformPoint({0, -0.5f, 0});
    }
  }
  EXPECT_LT(worst, 0.05f);
  EXPECT_EQ(physics.holdingJointCount(), 3);
  // It swung: the last link moved well away from straight below.
  EXPECT_GT(std::fabs(links[2]->transform()->position().x) + std::fabs(links[2]->transform()->position().z), 0.1f);
}

// Joints take their own solver iterations: fewer for contacts leave a chain as it was; with
// few for joints the pose put right after the step still holds it together. The counts come
// from the settings and stay within bounds.
TEST_F(PhysicsJoints, JointsTakeTheirOwnIterations) {
  auto widestGap = [&](int contactIterations, int jointIterations) {
    Runtime runtime;
    Physics& p = Physics::Get();
    p.setContactIterations(contactIterations);
    p.setJointIterations(jointIterations);
    GameObject* links[6];
    for (int i = 0; i < 6; ++i) {
      links[i] = Link({0, 9.5f - i, 0});
      Tie(links[i], i == 0 ? nullptr : BodyOf(links[i - 1]), {0, 0.5f, 0}, M::Locked, M::Free);
    }
    BodyOf(links[5])->setMass(20);
    BodyOf(links[5])->setVelocity({12, 0, 4});
    float worst = 0;
    for (int step = 0; step < 200; ++step) {
      p.FixedStep(kStep);
      Vector3 top{0, 10, 0};
      for (GameObject* link : links) {
        Transform* t = link->transform();
        worst = std::max(worst, Vector3::Distance(t->TransformPoint({0, 0.5f, 0}), top));
        top = t->TransformPoint({0, -0.5f, 0});
      }
    }
    return worst;
  };
  const float usual = widestGap(10, 10);
  EXPECT_FLOAT_EQ(widestGap(3, 10), usual);
  EXPECT_LT(usual, 1e-4f);
  EXPECT_LT(widestGap(10, 3), 1e-4f);

  auto settings = std::make_unique<PhysicsSettings>();
  testsupport::SetField(*settings, "contactIterations", 4);
  testsupport::SetField(*settings, "jointIterations", 12);
  rt.AddAsset(std::move(settings));
  EXPECT_EQ(physics.contactIterations(), 4);
  EXPECT_EQ(physics.jointIterations(), 12);
  for (int bad : {0, -3, Physics::kMaxIterations + 1}) {
    LogCapture log;
    physics.setContactIterations(bad);
    physics.setJointIterations(bad);
    EXPECT_EQ(physics.contactIterations(), 4) << bad;
    EXPECT_EQ(physics.jointIterations(), 12) << bad;
    EXPECT_TRUE(log.Contains("contact iterations must be 1 to 100")) << bad;
    EXPECT_TRUE(log.Contains("joint iterations must be 1 to 100")) << bad;
  }
}

TEST_F(PhysicsJoints, LockedAnglesKeepTheRelativeRotation) {
  GameObject* a = Link({0, 5, 0}, "a");
  GameObject* b = Link({0, 4, 0}, "b");
  b->transform()->setRotation(Quaternion::Euler(0, 0, 30));
  BodyOf(a)->setUseGravity(false);
  BodyOf(b)->setUseGravity(false);
  Tie(b, BodyOf(a), {0, 0.5f, 0}, M::Locked, M::Locked);
  BodyOf(b)->AddTorque({0, 3, 2}, ForceMode::Impulse);
  BodyOf(a)->AddForce({1, 0, 0}, ForceMode::Impulse);
  Step(100);
  Quaternion relative = Quaternion::Inverse(a->transform()->rotation()) * b->transform()->rotation();
  EXPECT_LT(Quaternion::Angle(relative, Quaternion::Euler(0, 0, 30)), 1.0f);
  EXPECT_GT(a->transform()->position().x, 0.5f);  // moved, and took b along
  EXPECT_NEAR(Vector3::Distance(a->transform()->position(), b->transform()->position()), 1, 0.02f);
}

TEST_F(PhysicsJoints, LimitedAxesStopAtTheirLimit) {
  // A balloon pulled up on a 2-unit string tied to the world where it starts.
  GameObject* balloon = Link({0, 1, 0}, "balloon");
  Rigidbody* rb = BodyOf(balloon);
  rb->setUseGravity(false);
  auto* j = Tie(balloon, nullptr, {0, 0, 0}, M::Locked, M::Free);
  j->setYMotion(M::Limited);
  j->setLinearLimit({2, 0});
  EXPECT_EQ(j->connectedAnchor(), Vector3(0, 1, 0));
  for (int i = 0; i < 200; ++i) {
    rb->AddForce({3, 5, 0});
    Step();
  }
  EXPECT_NEAR(balloon->transform()->position().y, 3, 0.03f);
  EXPECT_NEAR(balloon->transform()->position().x, 0, 0.01f);  // x stays locked

  // An angular limit: a hinge about x turned hard stops at 30 degrees.
  GameObject* door = Link({5, 1, 0}, "door");
  BodyOf(door)->setUseGravity(false);
  auto* hinge = Tie(door, nullptr, {0, 0, 0}, M::Locked, M::Locked);
  hinge->setAngularXMotion(M::Limited);
  hinge->setLowAngularXLimit({-30, 0});
  hinge->setHighAngularXLimit({30, 0});
  for (int i = 0; i < 100; ++i) {
    BodyOf(door)->AddTorque({4, 0, 0});
    Step();
  }
  EXPECT_NEAR(Quaternion::Angle(door->transform()->rotation(), Quaternion::identity()), 30, 1.0f);
  Vector3 e = door->transform()->eulerAngles();
  EXPECT_LT(std::min(e.y, 360 - e.y), 0.5f);
}

// A joint with only linear limits is left out of a step while its body is well inside them,
// which must not change how the body moves: the same balloon on a string, bobbed by teleports
// and then thrown against the end of its string, moves bit for bit as one whose joint always
// takes part (angular limits too wide to reach keep that one in every step).
TEST(PhysicsIdleJoints, LeavingAnIdleJointOutMovesTheBodyExactlyAsSolvingIt) {
  struct Run {
    std::vector<Vector3> positions;
    int idleSteps = 0, solvedSteps = 0;
  };
  auto fly = [](bool wideAngularLimits) {
    Run run;
    Runtime rt;
    Physics& physics = Physics::Get();
    GameObject* anchor = GameObject::Create("anchor");
    anchor->transform()->setPosition({3, 2, 0});
    anchor->AddComponent<Rigidbody>()->setIsKinematic(true);
    GameObject* balloon = GameObject::Create("balloon");
    balloon->transform()->setPosition({3, 3, 0});
    auto* rb = balloon->AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setMass(0.05f);
    balloon->AddComponent<SphereCollider>()->setRadius(0.45f);
    auto* j = balloon->AddComponent<ConfigurableJoint>();
    j->setConnectedBody(anchor->GetComponent<Rigidbody>());
    for (auto set : {&ConfigurableJoint::setXMotion, &ConfigurableJoint::setYMotion, &ConfigurableJoint::setZMotion})
      (j->*set)(M::Limited);
    j->setLinearLimit({1.5f, 0});
    if (wideAngularLimits) {
      for (auto set : {&ConfigurableJoint::setAngularXMotion, &ConfigurableJoint::setAngularYMotion,
                       &ConfigurableJoint::setAngularZMotion})
        (j->*set)(M::Limited);
      j->setLowAngularXLimit({-170, 0});
      j->setHighAngularXLimit({170, 0});
      j->setAngularYLimit({170, 0});
      j->setAngularZLimit({170, 0});
    }
    for (int step = 0; step < 200; ++step) {
      Transform* t = balloon->transform();
      if (step < 40) t->setPosition(t->position() + Vector3{0, 0.01f, 0});  // a bob moves it up
      if (step == 50) rb->setVelocity({4, 1, -0.5f});                       // thrown at the string's end
      if (step > 50 && step < 120) rb->AddForce({0.2f, 0, 0.05f});
      physics.FixedStep(kStep);
      run.positions.push_back(t->position());
      (physics.idleJointCount() ? run.idleSteps : run.solvedSteps)++;
    }
    return run;
  };
  Run idling = fly(false), solved = fly(true);
  ASSERT_EQ(idling.positions.size(), solved.positions.size());
  for (size_t i = 0; i < idling.positions.size(); ++i)
    ASSERT_EQ(idling.positions[i], solved.positions[i]) << "step " << i;
  EXPECT_EQ(solved.idleSteps, 0);
  // Both ways were taken: left out while bobbing and drifting, solved while the string held it.
  EXPECT_GT(idling.idleSteps, 40);
  EXPECT_GT(idling.solvedSteps, 20);
  EXPECT_LT(idling.positions.back().x, 3 + 1.5f + 0.05f);
}

// The signed turn (degrees) of a rotation about a unit axis, for a rotation about that axis.
float TurnAbout(Quaternion q, Vector3 axis) {
  return 2 * std::atan2(q.x * axis.x + q.y * axis.y + q.z * axis.z, q.w) * Mathf::Rad2Deg;
}

// The x-y-z angles (degrees) a joint reads from its body's turn against the connected one's.
Vector3 AnglesXyz(Quaternion q) {
  const float m21 = 2 * (q.y * q.z + q.x * q.w), m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  const float m20 = 2 * (q.x * q.z - q.y * q.w);
  const float m10 = 2 * (q.x * q.y + q.z * q.w), m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  return Vector3{std::atan2(-m21, m22), std::asin(std::clamp(m20, -1.0f, 1.0f)), std::atan2(-m10, m00)} *
         Mathf::Rad2Deg;
}

// A limb chain thrown hard against a wall holds together at every step: its anchors meet
// and its limited angles stay within their limits (each joint added before the one holding
// its connected body, so the order of the chain is the world's to find).
TEST_F(PhysicsJoints, ChainSlammedIntoAWallHoldsItsAnchorsAndLimits) {
  GameObject* wall = GameObject::Create("wall");
  wall->transform()->setPosition({6, 5, 0});
  wall->AddComponent<BoxCollider>()->setSize({1, 20, 20});
  constexpr int kLinks = 5;
  GameObject* links[kLinks];
  for (int i = 0; i < kLinks; ++i) links[i] = Link({0, 9.5f - static_cast<float>(i), 0});
  for (int i = kLinks - 1; i > 0; --i) {
    ConfigurableJoint* j = Tie(links[i], BodyOf(links[i - 1]), {0, 0.5f, 0}, M::Locked, M::Limited);
    j->setLowAngularXLimit({-30, 0});
    j->setHighAngularXLimit({30, 0});
    j->setAngularYLimit({20, 0});
    j->setAngularZLimit({20, 0});
  }
  BodyOf(links[kLinks - 1])->setMass(10);
  for (GameObject* link : links) {
    BodyOf(link)->setUseGravity(false);
    BodyOf(link)->setVelocity({30, 0, 0});
  }
  BodyOf(links[0])->setAngularVelocity({0, 0, -6});
  float widest = 0, farthestPast = 0;
  for (int step = 0; step < 60; ++step) {
    Step();
    for (int i = 1; i < kLinks; ++i) {
      Transform* t = links[i]->transform();
      Transform* up = links[i - 1]->transform();
      widest = std::max(widest, Vector3::Distance(t->TransformPoint({0, 0.5f, 0}), up->TransformPoint({0, -0.5f, 0})));
      const Vector3 angles = AnglesXyz(Quaternion::Inverse(up->rotation()) * t->rotation());
      farthestPast =
          std::max({farthestPast, std::fabs(angles.x) - 30, std::fabs(angles.y) - 20, std::fabs(angles.z) - 20});
    }
  }
  EXPECT_LT(widest, 0.001f);
  EXPECT_LT(farthestPast, 1.0f);
  // It did hit: the chain stopped short of the wall.
  EXPECT_LT(links[kLinks - 1]->transform()->position().x, 6);
}

// Joints with every linear axis locked, each angle locked, limited or free: the anchor stays
// where it was, a limited angle stops at its own limit (each side its own), a locked one
// holds, a free one turns on as if untied. The angles read the connected side's turn seen
// from the link: a turn of the link about +x meets the low x limit.
TEST_F(PhysicsJoints, AnglesOfAHeldPointKeepTheirMotions) {
  struct Case {
    const char* name;
    M x, y, z;
    float bounciness;
    bool heavyParent;  // tied to a free body ten times heavier, not to the world
    Vector3 spin;      // starting angular velocity of the link, rad/s
    Vector3 axis;      // the axis it turns about
    float turn;        // the farthest it turns from rest, degrees (NAN: free, see below)
  };
  const Case cases[] = {
      {"x limited, low side", M::Limited, M::Locked, M::Locked, 0, false, {4, 0, 0}, {1, 0, 0}, 20},
      {"x limited, high side", M::Limited, M::Locked, M::Locked, 0, false, {-4, 0, 0}, {1, 0, 0}, -35},
      {"x limited, against a body", M::Limited, M::Locked, M::Locked, 0, true, {-4, 0, 0}, {1, 0, 0}, -35},
      {"y limited", M::Locked, M::Limited, M::Locked, 0, false, {0, -4, 0}, {0, 1, 0}, -25},
      {"z limited", M::Locked, M::Locked, M::Limited, 0, false, {0, 0, 4}, {0, 0, 1}, 15},
      {"z locked", M::Limited, M::Limited, M::Locked, 0, false, {0, 0, 4}, {0, 0, 1}, 0},
      {"z free", M::Locked, M::Locked, M::Free, 0, false, {0, 0, 2}, {0, 0, 1}, NAN},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3 at{8.0f * static_cast<float>(index++), 5, 0};
    Rigidbody* parent = nullptr;
    if (c.heavyParent) {
      GameObject* p = Link(at + Vector3{0, 1, 0}, "parent");
      parent = BodyOf(p);
      parent->setMass(10);
      parent->setUseGravity(false);
    }
    GameObject* link = Link(at, "link");
    Rigidbody* rb = BodyOf(link);
    rb->setUseGravity(false);
    auto* j = Tie(link, parent, {0, 0.5f, 0}, M::Locked, M::Locked);
    j->setAngularXMotion(c.x);
    j->setAngularYMotion(c.y);
    j->setAngularZMotion(c.z);
    j->setLowAngularXLimit({-20, c.bounciness});
    j->setHighAngularXLimit({35, c.bounciness});
    j->setAngularYLimit({25, c.bounciness});
    j->setAngularZLimit({15, c.bounciness});
    // Turning about the anchor (0.5 above the centre), which stays where it is.
    rb->setAngularVelocity(c.spin);
    rb->setVelocity(-Vector3::Cross(c.spin, {0, 0.5f, 0}));
    float widest = 0, farthest = 0, offAxis = 0;
    for (int step = 0; step < 100; ++step) {
      Step();
      Vector3 other = parent ? parent->transform()->TransformPoint({0, -0.5f, 0}) : at + Vector3{0, 0.5f, 0};
      widest = std::max(widest, Vector3::Distance(link->transform()->TransformPoint({0, 0.5f, 0}), other));
      Quaternion relative = Quaternion::Inverse(parent ? parent->transform()->rotation() : Quaternion::identity()) *
                            link->transform()->rotation();
      const float turn = TurnAbout(relative, c.axis);
      if (std::fabs(turn) > std::fabs(farthest)) farthest = turn;
      offAxis = std::max(offAxis, Quaternion::Angle(relative, Quaternion::AngleAxis(turn, c.axis)));
    }
    EXPECT_LT(widest, 0.01f);
    EXPECT_LT(offAxis, 1.0f);  // the other angles held
    if (std::isnan(c.turn)) {
      // Free: still turning about the same axis at its starting speed.
      EXPECT_NEAR(Vector3::Dot(rb->angularVelocity(), c.axis), Vector3::Dot(c.spin, c.axis), 0.15f);
    } else {
      EXPECT_NEAR(farthest, c.turn, 1.0f);
    }
  }
}

// A limit hit within a step sends the turn back when bouncy (as fast as the other limit's
// approach allows); without bounciness the turn stops there.
TEST_F(PhysicsJoints, BouncyAngleLimitsSendTheTurnBack) {
  for (float bounciness : {0.0f, 1.0f}) {
    SCOPED_TRACE(bounciness);
    GameObject* door = Link({10 * bounciness, 5, 0}, "door");
    Rigidbody* rb = BodyOf(door);
    rb->setUseGravity(false);
    auto* hinge = Tie(door, nullptr, {0, 0, 0}, M::Locked, M::Locked);
    hinge->setAngularXMotion(M::Limited);
    hinge->setLowAngularXLimit({-20, bounciness});
    hinge->setHighAngularXLimit({20, bounciness});
    rb->setAngularVelocity({20, 0, 0});  // past the limit within the first step
    Step();
    if (bounciness > 0)
      EXPECT_LT(rb->angularVelocity().x, -3);
    else
      EXPECT_NEAR(rb->angularVelocity().x, 0, 0.5f);
  }
}

// Freeing a linear axis of a held point at run time switches the joint's kind: it keeps
// holding, now with the freed axis limited, and holds the point again once locked again.
TEST_F(PhysicsJoints, ALinearAxisFreedAtRunTimeKeepsTheJointHolding) {
  GameObject* bob = Link({0, 5, 0}, "bob");
  Rigidbody* rb = BodyOf(bob);
  rb->setUseGravity(false);
  auto* j = Tie(bob, nullptr, {0, 0, 0}, M::Locked, M::Free);
  Step();
  j->setYMotion(M::Limited);
  j->setLinearLimit({1, 0});
  EXPECT_TRUE(j->isHolding());
  rb->setVelocity({0, 3, 0});
  Step(50);
  EXPECT_NEAR(bob->transform()->position().y, 6, 0.05f);
  EXPECT_NEAR(bob->transform()->position().x, 0, 0.01f);
  j->setYMotion(M::Locked);
  EXPECT_TRUE(j->isHolding());
  Step(50);
  EXPECT_NEAR(bob->transform()->position().y, 5, 0.05f);
}

TEST_F(PhysicsJoints, DrivesPullTowardsTheirTargets) {
  struct Case {
    JointDrive drive;
    Vector3 targetPosition, targetVelocity;
    float x, vx;  // offset and x velocity after 5 s
  };
  const Case cases[] = {
      {{40, 12, 1e9f}, {2, 0, 0}, {0, 0, 0}, 2, 0},  // spring to a position
      // damper to a velocity: first order with time constant mass / damper = 0.25 s
      {{0, 4, 1e9f}, {0, 0, 0}, {1.5f, 0, 0}, 1.5f * (5 - 0.25f), 1.5f},
      {{40, 12, 1e9f}, {2, 0, 0}, {0.5f, 0, 0}, 2 + 12 * 0.5f / 40, 0},  // both: spring shifted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drive.positionSpring);
    GameObject* g = Link({0, 0, 0}, "driven");
    Rigidbody* rb = BodyOf(g);
    rb->setUseGravity(false);
    auto* j = Tie(g, nullptr, {0, 0, 0}, M::Free, M::Locked);
    j->setXDrive(c.drive);
    j->setTargetPosition(c.targetPosition);
    j->setTargetVelocity(c.targetVelocity);
    Step(250);
    EXPECT_NEAR(g->transform()->position().x, c.x, 0.05f);
    EXPECT_NEAR(rb->velocity().x, c.vx, 0.05f);
    EXPECT_NEAR(g->transform()->position().y, 0, 1e-3f);
    Object::Destroy(g);
    rt.Frame(0);
  }
}

TEST_F(PhysicsJoints, DestroyingTheJointFreesTheBody) {
  GameObject* hanging = Link({0, 5, 0});
  auto* j = Tie(hanging, nullptr, {0, 0.5f, 0}, M::Locked, M::Free);
  Step(50);
  EXPECT_NEAR(hanging->transform()->position().y, 5, 0.01f);
  EXPECT_TRUE(j->isHolding());

  Object::Destroy(j);
  rt.Frame(0);  // the end of the frame carries out the destruction
  EXPECT_EQ(physics.holdingJointCount(), 0);
  Step(25);
  EXPECT_NEAR(hanging->transform()->position().y, 5 - 9.81f * kStep * kStep * 25 * 26 / 2, 0.02f);

  // A joint whose connected body goes away holds nothing.
  GameObject* anchor = Link({5, 5, 0}, "anchor");
  BodyOf(anchor)->setIsKinematic(true);
  GameObject* weight = Link({5, 4, 0}, "weight");
  auto* rope = Tie(weight, BodyOf(anchor), {0, 0.5f, 0}, M::Locked, M::Free);
  Step(25);
  EXPECT_NEAR(weight->transform()->position().y, 4, 0.01f);
  anchor->SetActive(false);
  EXPECT_FALSE(rope->isHolding());
  Step(10);
  EXPECT_LT(weight->transform()->position().y, 3.9f);
  anchor->SetActive(true);  // back: it holds again, from where the rest pose was taken
  Step();
  EXPECT_TRUE(rope->isHolding());
  Object::Destroy(anchor);
  rt.Frame(0);
  Step();
  EXPECT_FALSE(rope->isHolding());
}

TEST_F(PhysicsJoints, JointWithoutBodyIsReported) {
  LogCapture log;
  GameObject* g = GameObject::Create("loose");
  auto* j = g->AddComponent<ConfigurableJoint>();
  Step();
  EXPECT_FALSE(j->isHolding());
  EXPECT_TRUE(
      log.Contains("ConfigurableJoint on 'loose': needs a Rigidbody on the same object; the joint holds nothing"));
  // Adding the body later makes it hold.
  g->AddComponent<Rigidbody>();
  Step();
  EXPECT_TRUE(j->isHolding());
}

}  // namespace
}  // namespace physics_test
