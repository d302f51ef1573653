/*
 * Checks rotations read as Euler angles and the world and local placement of transforms under
 * parents. The first part compares quaternions with known angles. The second builds small
 * hierarchies in a runtime, changes them and compares what the transforms report with values
 * worked out by hand or from the parent chain. World values are kept between reads, so the longest
 * test repeats its reads after every change and also watches the change counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Compares each axis on its own, so a failure names the axis that is off.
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
  // Angles are read back in one fixed form, so the input may come back as another triple for the
  // same rotation: x = 170 lies past straight down and reads as 10 with y and z turned by 180. The
  // tiny negative z must read as 0: adding 360 to -0.00001 rounds to 360 in a float, which is
  // outside the range.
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
    // The tolerance is wide because angles near x = 90 lose precision. It does not wrap, so 359.99
    // where 0 is expected fails.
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
  // The sweep runs past 90 to 92 on purpose, so both sides of the pole are covered, and the sign
  // repeats it for looking the other way.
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
  // The angle is that of the shorter way round, so a turn of 270 degrees measures 90. The 0.1 and
  // 0.05 degree cases guard precision: the cosine of half of 0.1 degrees is about 0.9999996, only
  // a few float steps below 1, so a plain arc cosine would be too coarse.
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
  // The local offset (0, 0, 1) is scaled to 2, turned from forward to right by the parent's 90
  // degrees, and added to x = 10, which gives 12.
  ExpectNear(child->transform()->position(), {12, 0, 0});
  ExpectNear(child->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 0});
  child->transform()->setPosition({10, 4, 0});
  // Four units up in the world are two in the parent's space, because its scale is 2.
  ExpectNear(child->transform()->localPosition(), {0, 2, 0});
  child->transform()->setRotation(Quaternion::identity());
  // To face the world's way under a parent turned by 90, the child needs -90, which reads as 270.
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

  // Keeping the world pose means new local values: from b, the point (1, 2, 3) is (6, 2, 3) away,
  // which b's turn and its x scale of 2 make about (-1.5, 2, 6) locally.
  a->transform()->SetParent(b->transform(), true);
  ExpectNear(a->transform()->position(), {1, 2, 3});
  EXPECT_LT(Quaternion::Angle(a->transform()->rotation(), Quaternion::Euler(0, 0, 45)), 0.05f);
  EXPECT_EQ(a->transform()->parent(), b->transform());
  EXPECT_TRUE(rt.activeScene().rootObjects().size() == 1);

  Vector3 local = a->transform()->localPosition();
  // Without keeping the world pose, the local numbers stay and now count from the world's origin,
  // so the object jumps to them.
  a->transform()->SetParent(nullptr, false);
  ExpectNear(a->transform()->position(), local);
  // It joins the roots at the end, after b.
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);

  // A cycle is refused and logged.
  LogCapture log;
  // This first move is allowed and puts b under a; the second would then place a below its own
  // child.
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
  // The order becomes 3, 1, 2, and after c1 is sent to the end 3, 2, 1.
  c3->transform()->SetAsFirstSibling();
  EXPECT_EQ(p->transform()->GetChild(0), c3->transform());
  EXPECT_EQ(c1->transform()->GetSiblingIndex(), 1);
  c1->transform()->SetAsLastSibling();
  EXPECT_EQ(p->transform()->GetChild(1), c2->transform());
  EXPECT_EQ(p->transform()->GetChild(2), c1->transform());
}

// World values and change counts are kept between reads; every change above a transform must
// reach them, and a kept value must be the very one the parent chain gives (bit for bit).
TEST(TransformTest, KeptWorldValuesFollowEveryChangeAboveThem) {
  Runtime rt;
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a->transform());
  GameObject* c = GameObject::Create("c", b->transform());
  GameObject* other = GameObject::Create("other");
  Transform* ta = a->transform();
  Transform* tb = b->transform();
  Transform* tc = c->transform();
  Transform* to = other->transform();
  ta->setPosition({0.1f, 2.3f, -4.7f});
  ta->setEulerAngles({10, 33, 71});
  tb->setLocalPosition({1.7f, -0.3f, 0.9f});
  tb->setLocalScale({1.5f, 0.7f, 2});
  tc->setLocalPosition({0.3f, 0.11f, -2.9f});
  tc->setLocalEulerAngles({5, 0, 12});
  to->setPosition({-3, 1, 8});

  struct Step {
    const char* name;
    Transform* moved;  // the transform whose placement the step changes
    std::function<void()> change;
  };
  // The steps build on each other: each starts from the hierarchy the ones before it left, so
  // their order matters. From "middle under another parent" until the middle returns to the top, b
  // and c follow `other` and not `a`.
  const Step steps[] = {
      {"as placed", nullptr, [] {}},
      {"top moved", ta,
       [&] {
         ta->setPosition({5, -1, 2});
       }},
      {"middle turned", tb, [&] { tb->setLocalRotation(Quaternion::Euler(0, 45, 0)); }},
      {"middle scaled", tb,
       [&] {
         tb->setLocalScale({2, 2, 0.5f});
       }},
      {"top turned in place", ta,
       [&] {
         ta->Rotate({0, 0, 30});
       }},
      {"top turned in the world", ta,
       [&] {
         ta->Rotate({20, 0, 0}, Space::World);
       }},
      {"top moved by Translate", ta,
       [&] {
         ta->Translate({1, 2, 3});
       }},
      {"middle given its world rotation", tb, [&] { tb->setRotation(Quaternion::Euler(30, 60, 90)); }},
      {"middle under another parent, local values kept", tb, [&] { tb->SetParent(to, false); }},
      {"new parent moved", to,
       [&] {
         to->setPosition({7, 7, 7});
       }},
      {"old parent moved (reaches nothing now)", ta,
       [&] {
         ta->setPosition({-9, 0, 0});
       }},
      {"middle back under the top, world pose kept", tb, [&] { tb->SetParent(ta, true); }},
      {"top turned again", ta,
       [&] {
         ta->setLocalEulerAngles({0, 270, 0});
       }},
      {"middle to the root", tb, [&] { tb->SetParent(nullptr, true); }},
      {"bottom placed directly", tc,
       [&] {
         tc->SetPositionAndRotation({1, 1, 1}, Quaternion::Euler(0, 90, 0));
       }},
  };
  Transform* const all[4] = {ta, tb, tc, to};
  uint64_t counts[4];
  // Taken after the setup, so the "as placed" step, which changes nothing, must leave all four
  // counts as they are.
  for (int i = 0; i < 4; ++i) counts[i] = all[i]->chainChangeCount();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.change();
    for (int i = 0; i < 4; ++i) {
      Transform* t = all[i];
      // The chain computed afresh: what every read of the world values gave before they were kept.
      Transform* p = t->parent();
      const Vector3 pos = p ? p->TransformPoint(t->localPosition()) : t->localPosition();
      // Multiplied from the transform upwards, as root * (middle * own). Float products depend on
      // their grouping, so another grouping could differ in the last bits and fail the exact
      // comparison below.
      Quaternion rot = t->localRotation();
      for (Transform* up = p; up; up = up->parent()) rot = up->localRotation() * rot;
      for (int read = 0; read < 2; ++read) {  // the computing read and the kept one
        EXPECT_EQ(t->position(), pos) << t->gameObject()->name();
        EXPECT_EQ(t->rotation(), rot) << t->gameObject()->name();
      }
      // The change count moves exactly for the transforms the step can have moved.
      const bool below = s.moved && t->IsChildOf(s.moved);
      // Parentage is read after the change. When the old parent moves, b and c hang under `other`,
      // so their counts must stand still.
      EXPECT_EQ(t->chainChangeCount() != counts[i], below) << t->gameObject()->name();
      // Stored anew after every step, so each comparison covers that step alone.
      counts[i] = t->chainChangeCount();
    }
  }
}

// A layout places its transform from data of its own (anchors, the parent's rectangle), so
// whatever lies below one follows it on every read.
TEST(TransformTest, PositionBelowALayoutFollowsTheLayout) {
  Runtime rt;
  GameObject* canvas = GameObject::Create("canvas", nullptr, std::make_unique<RectTransform>());
  GameObject* panel = GameObject::Create("panel", canvas->transform(), std::make_unique<RectTransform>());
  GameObject* mark = GameObject::Create("mark", panel->transform());
  // The cast holds because the panel was created with a RectTransform as its transform.
  auto* rect = static_cast<RectTransform*>(panel->transform());
  mark->transform()->setLocalPosition({1, 2, 0});
  const Vector3 before = mark->transform()->position();
  // A position that depends on a layout's own data cannot be followed by counting changes, so the
  // count reads as kUntracked and must not be used to tell that nothing moved.
  EXPECT_EQ(mark->transform()->chainChangeCount(), Transform::kUntracked);
  rect->setAnchoredPosition({40, -10});
  // Nothing here turns or scales, so the mark moves by the same (40, -10) as the panel.
  ExpectNear(mark->transform()->position(), before + Vector3{40, -10, 0});
}

}  // namespace
