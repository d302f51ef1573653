#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Euler, AppliesZThenXThenY) {
  // Forward turned 90 degrees about y points right; up turned 90 about x points forward.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::up(), Vector3::forward());
  // z first, then x: right -> up (z 90) -> forward (x 90).
  ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3::right(), Vector3::forward());
}

TEST(Euler, RoundTripsAndReadsInZeroTo360) {
  struct Case {
    Vector3 in, expected;
  };
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, 360}, {0, 0, 0}},
      {{0, 450, 0}, {0, 90, 0}},
      {{45, 300, 200}, {45, 300, 200}},
      {{90, 30, 0}, {90, 30, 0}},
      {{0, 0, -0.00001f}, {0, 0, 0}},
      {{170, 0, 0}, {10, 180, 180}},
      {{89.8f, 30, 10}, {89.8f, 30, 10}},
      {{-89.9f, 200, 45}, {270.1f, 200, 45}},
  };
  for (const Case& c : cases) {
    Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    ExpectNear(e, c.expected, 2e-2f);
    for (float v : {e.x, e.y, e.z}) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LT(v, 360.0f);
    }
    // The read-back angles describe the same rotation.
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(e), Quaternion::Euler(c.in)), 0.05f);
  }
}

// Close to x = ±90 degrees the y and z turns nearly share an axis; the read-back angles must
// still describe the rotation they came from.
TEST(Euler, ReadBackStaysExactCloseToStraightUpOrDown) {
  float worst = 0;
  for (float x = 88.0f; x <= 92.0f; x += 0.01f)
    for (float sign : {1.0f, -1.0f})
      for (float z : {0.0f, 10.0f, 200.0f}) {
        Quaternion q = Quaternion::Euler(sign * x, 30, z);
        worst = std::max(worst, Quaternion::Angle(q, Quaternion::Euler(q.eulerAngles())));
      }
  EXPECT_LT(worst, 0.01f);
}

TEST(QuaternionTest, AngleBetweenRotations) {
  struct Case {
    Vector3 a, b;
    float degrees;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0.1f, 0}, 0.1f},  {{0, 0, 0}, {0, 0, 0}, 0.0f},    {{0, 10, 0}, {0, 40, 0}, 30.0f},
      {{0, 0, 0}, {180, 0, 0}, 180.0f}, {{0, 0, 0}, {0, 270, 0}, 90.0f}, {{30, 0, 0}, {30, 0, 0.05f}, 0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(c.a), Quaternion::Euler(c.b)), c.degrees, 1e-3f);
  }
}

TEST(TransformTest, WorldAndLocalThroughParents) {
  Runtime rt;
  GameObject* parent = GameObject::Create("p");
  parent->transform()->setPosition({10, 0, 0});
  parent->transform()->setEulerAngles({0, 90, 0});
  parent->transform()->setLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("c", parent->transform());
  child->transform()->setLocalPosition({0, 0, 1});
  ExpectNear(child->transform()->position(), {12, 0, 0});
  ExpectNear(child->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 0});
  child->transform()->setPosition({10, 4, 0});
  ExpectNear(child->transform()->localPosition(), {0, 2, 0});
  child->transform()->setRotation(Quaternion::identity());
  ExpectNear(child->transform()->localEulerAngles(), {0, 270, 0});
}

TEST(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
  Runtime rt;
  GameObject* a = GameObject::Create("a");
  a->transform()->setPosition({1, 2, 3});
  a->transform()->setEulerAngles({0, 0, 45});
  GameObject* b = GameObject::Create("b");
  b->transform()->setPosition({-5, 0, 0});
  b->transform()->setEulerAngles({0, 90, 0});
  b->transform()->setLocalScale({2, 1, 1});

  a->transform()->SetParent(b->transform(), true);
  ExpectNear(a->transform()->position(), {1, 2, 3});
  EXPECT_LT(Quaternion::Angle(a->transform()->rotation(), Quaternion::Euler(0, 0, 45)), 0.05f);
  EXPECT_EQ(a->transform()->parent(), b->transform());
  EXPECT_TRUE(rt.activeScene().rootObjects().size() == 1);

  Vector3 local = a->transform()->localPosition();
  a->transform()->SetParent(nullptr, false);
  ExpectNear(a->transform()->position(), local);
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);

  // A cycle is refused and logged.
  LogCapture log;
  b->transform()->SetParent(a->transform());
  a->transform()->SetParent(b->transform());
  EXPECT_TRUE(log.Contains("own descendant"));
  EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST(TransformTest, SiblingOrder) {
  Runtime rt;
  GameObject* p = GameObject::Create("p");
  GameObject* c1 = GameObject::Create("1", p->transform());
  GameObject* c2 = GameObject::Create("2", p->transform());
  GameObject* c3 = GameObject::Create("3", p->transform());
  c3->transform()->SetAsFirstSibling();
  EXPECT_EQ(p->transform()->GetChild(0), c3->transform());
  EXPECT_EQ(c1->transform()->GetSiblingIndex(), 1);
  c1->transform()->SetAsLastSibling();
  EXPECT_EQ(p->transform()->GetChild(1), c2->transform());
  EXPECT_EQ(p->transform()->GetChild(2), c1->transform());
}

}  // namespace
