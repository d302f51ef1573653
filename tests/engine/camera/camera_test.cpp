/*
 * Checks how a camera turns its pose and field of view into visibility tests and screen points,
 * and how a brain on the same object drives that camera from virtual cameras. The first two tests
 * use a bare camera and query it directly, without running a frame. The brain tests share a
 * fixture and work in steps: change priorities, activity, targets or settings, run a frame with a
 * chosen time step, then read the real camera. Their expected values depend on the sum of the
 * steps so far, so adding, removing or resizing a frame shifts the numbers after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/FollowZoom.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

// Compares component by component, so a failure names the axis that is off. The tolerance is
// absolute and leaves room for float rounding in trigonometry and blending.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Camera, FrustumVisibilityOfBoxes) {
  Runtime rt;
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->SetPixelSize(100, 100);
  cam->setFieldOfView(60);
  cam->setNearClipPlane(0.3f);
  cam->setFarClipPlane(100);
  // Half the view is tan 30° = 0.577 of the depth across: 5.77 at 10 in front.
  struct Case {
    const char* label;
    Vector3 centre;
    // Full edge length of the cube, not half of it: the box at x = 7 with size 1 starts at 6.5.
    float size;
    bool visible;
  };
  // A box counts as visible as soon as part of it may be inside. With x = 6 the box spans 5.5 to
  // 6.5 and its far face lies at depth 10.5, where the view reaches 6.06, so it shows; with x = 7
  // it starts at 6.5 and does not. At the near plane of 0.3, the box ending at 0.15 is out and the
  // one ending at 0.35 is in.
  const Case cases[] = {
      {"ahead", {0, 0, 10}, 1, true},
      {"behind", {0, 0, -10}, 1, false},
      {"past the far plane", {0, 0, 150}, 1, false},
      {"across the far plane", {0, 0, 99.8f}, 1, true},
      {"right of the view", {7, 0, 10}, 1, false},
      {"across the right edge", {6, 0, 10}, 1, true},
      {"above the view", {0, 7, 10}, 1, false},  // the top plane is at y = 6.06 at the far face
      {"before the near plane", {0, 0, 0.1f}, 0.1f, false},
      {"across the near plane", {0, 0, 0.25f}, 0.2f, true},
      {"around the camera", {0, 0, 0}, 1000, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cam->IsVisible(Bounds(c.centre, Vector3(c.size, c.size, c.size))), c.visible) << c.label;

  // Turned to look along +x.
  cam->transform()->setEulerAngles({0, 90, 0});
  EXPECT_TRUE(cam->IsVisible(Bounds({10, 0, 0}, {1, 1, 1})));
  EXPECT_FALSE(cam->IsVisible(Bounds({0, 0, 10}, {1, 1, 1})));
  // Points have no extent, so these two bracket the edge closely: at depth 10 the view reaches
  // 5.77 up, between 5 and 6.
  EXPECT_TRUE(cam->frustum().Contains({10, 5, 0}));
  EXPECT_FALSE(cam->frustum().Contains({10, 6, 0}));

  // Renderers: their world bounds, and only while switched on.
  auto mesh = Mesh::CreateBox();
  auto* r = GameObject::Create("Crate")->AddComponent<MeshRenderer>();
  r->setMesh(mesh.get());
  // The camera still looks along +x from the turn above, so 20 is in front of it and −20 further
  // down is behind.
  r->transform()->setPosition({20, 0, 0});
  EXPECT_TRUE(cam->IsVisible(*r));
  r->setEnabled(false);
  EXPECT_FALSE(cam->IsVisible(*r));
  r->setEnabled(true);
  r->transform()->setPosition({-20, 0, 0});
  EXPECT_FALSE(cam->IsVisible(*r));
}

TEST(Camera, ScreenAndWorldPoints) {
  Runtime rt;
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->SetPixelSize(200, 100);
  cam->setFieldOfView(90);  // tan 45° = 1: the view is as high as it is deep
  cam->transform()->setPosition({0, 0, -10});
  EXPECT_EQ(cam->aspect(), 2);
  // Screen points have their origin at the bottom left in pixels, and z is the depth from the
  // camera itself, not from the near plane: the camera stands at z = −10, so the world origin has
  // depth 10.
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {100, 50, 10});
  ExpectNear(cam->WorldToScreenPoint({20, 0, 0}), {200, 50, 10});
  ExpectNear(cam->WorldToScreenPoint({0, 5, 0}), {100, 75, 10});
  // At depth 5 the view is 5 up and 10 across from its middle, so this point is the bottom left
  // corner, 0 and 0 in viewport units.
  ExpectNear(cam->WorldToViewportPoint({-10, -5, -5}), {0, 0, 5});
  // Pixel 150 is half way from the middle to the right edge. At depth 4 that edge is 8 away, which
  // gives x = 4; pixel 25 is half way down, which gives y = −2, and z is −10 + 4.
  ExpectNear(cam->ScreenToWorldPoint({150, 25, 4}), {4, -2, -6});
  ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint({37, 81, 12})), {37, 81, 12});
  Ray ray = cam->ScreenPointToRay({100, 50});
  // The ray starts on the near plane rather than at the camera's position.
  ExpectNear(ray.origin, {0, 0, -10 + cam->nearClipPlane()});
  ExpectNear(ray.direction, {0, 0, 1});
  // The projection agrees: the right edge maps to x = 1 in clip space.
  Vector3 ndc = (cam->projectionMatrix() * cam->worldToCameraMatrix()).MultiplyPoint({20, 0, 0});
  EXPECT_NEAR(ndc.x, 1, 1e-5f);

  // The main camera is the one tagged "MainCamera".
  auto* other = GameObject::Create("Other")->AddComponent<Camera>();
  // No tag has been set by the test yet, and the camera made first is the main one even though a
  // second exists. Tagging the second moves the role to it.
  EXPECT_EQ(Camera::main(), cam);
  other->gameObject()->setTag("MainCamera");
  EXPECT_EQ(Camera::main(), other);
}

class BrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* g = GameObject::Create("Main Camera");
    camera = g->AddComponent<Camera>();
    camera->SetPixelSize(200, 100);
    brain = g->AddComponent<CameraBrain>();
  }
  // A virtual camera on an inactive object at `pos`.
  VirtualCamera* MakeVcam(const char* name, int priority, Vector3 pos, float fov = 60) {
    GameObject* g = GameObject::Create(name);
    g->SetActive(false);
    g->transform()->setPosition(pos);
    auto* v = g->AddComponent<VirtualCamera>();
    v->setPriority(priority);
    v->lens().fieldOfView = fov;
    return v;
  }
  std::string LiveName() const {
    VirtualCamera* v = brain->activeVirtualCamera();
    return v ? v->gameObject()->name() : "none";
  }
  Vector3 CamPos() const { return camera->transform()->position(); }

  // Being a member, the runtime is constructed before SetUp creates any object and lasts until the
  // test body is over.
  Runtime rt;
  Camera* camera;
  CameraBrain* brain;
};

TEST_F(BrainTest, LiveCameraIsTheHighestPriorityThenTheNewest) {
  // With a cut the picture is at the new camera in the same frame, so the position check at the
  // end needs no blend time.
  brain->setDefaultBlend({CameraBlendStyle::Cut, 0});
  VirtualCamera* a = MakeVcam("A", 10, {1, 0, 0});
  VirtualCamera* b = MakeVcam("B", 10, {2, 0, 0});
  VirtualCamera* c = MakeVcam("C", 20, {3, 0, 0});
  // The inner lambdas copy the pointer because they run later, from the step table, when the
  // parameter of the outer lambda is gone.
  auto on = [](VirtualCamera* v) { return [v] { v->gameObject()->SetActive(true); }; };
  auto off = [](VirtualCamera* v) { return [v] { v->gameObject()->SetActive(false); }; };
  struct Step {
    const char* label;
    std::function<void()> act;
    const char* live;
  };
  // Each step builds on the state left by the ones before it, so their order matters. C at
  // priority 5, for example, gets its turn only once A and B, both at 10, are off.
  const Step steps[] = {
      {"A on", on(a), "A"},
      {"B on: newest at equal priority", on(b), "B"},
      {"C on: higher priority", on(c), "C"},
      {"C lowered", [c] { c->setPriority(5); }, "B"},
      {"B off", off(b), "A"},
      {"B on again: newest again", on(b), "B"},
      {"A and B off",
       [a, b] {
         a->gameObject()->SetActive(false);
         b->gameObject()->SetActive(false);
       },
       "C"},
      {"A back", on(a), "A"},
      {"C switched off as a component",
       [c, a] {
         c->setEnabled(false);
         a->gameObject()->SetActive(false);
       },
       "none"},
  };
  for (const Step& s : steps) {
    s.act();
    rt.Frame(0.1);
    EXPECT_EQ(LiveName(), s.live) << s.label;
  }
  // With nothing live the camera stays where the last one put it.
  ExpectNear(CamPos(), {1, 0, 0});
}

TEST_F(BrainTest, BlendsPositionAndLensOverTheBlendTime) {
  struct Case {
    CameraBlendStyle style;
    float x[3];  // at 0.25, 0.5 and 0.75 of a 1 s blend from x = 0 to x = 10
  };
  // Linear gives x = 10t. The eased values follow 3t² − 2t³: at t = 0.25 that is 0.1875 − 0.03125
  // = 0.15625, so x = 1.5625.
  const Case cases[] = {{CameraBlendStyle::Linear, {2.5f, 5, 7.5f}},
                        {CameraBlendStyle::EaseInOut, {1.5625f, 5, 8.4375f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    brain->setDefaultBlend({c.style, 1});
    VirtualCamera* a = MakeVcam("A", 10, {0, 0, 0}, 40);
    VirtualCamera* b = MakeVcam("B", 10, {10, 0, 0}, 60);
    a->gameObject()->SetActive(true);
    rt.Frame(0.25);
    ExpectNear(CamPos(), {0, 0, 0});  // the first live camera cuts in
    EXPECT_EQ(camera->fieldOfView(), 40);
    a->gameObject()->SetActive(false);
    b->gameObject()->SetActive(true);
    rt.Frame(0.25);
    ExpectNear(CamPos(), {0, 0, 0});  // the change frame shows the old camera
    EXPECT_TRUE(brain->isBlending());
    for (int i = 0; i < 3; ++i) {
      rt.Frame(0.25);
      ExpectNear(CamPos(), {c.x[i], 0, 0});
      // The lens uses the same weight as the position: 40 to 60 is 20 degrees while x covers 10,
      // hence two degrees per unit.
      EXPECT_NEAR(camera->fieldOfView(), 40 + 2 * c.x[i], 1e-3f);
    }
    rt.Frame(0.25);
    EXPECT_FALSE(brain->isBlending());
    ExpectNear(CamPos(), {10, 0, 0});
    EXPECT_EQ(camera->fieldOfView(), 60);
    // The second style repeats the whole sequence, including the check that its first camera cuts
    // in, so neither camera of this round may remain.
    Object::Destroy(a->gameObject());
    Object::Destroy(b->gameObject());
    rt.Frame(0.1);
    rt.Frame(0.1);  // a frame with no live camera: the next one cuts in
  }
}

TEST_F(BrainTest, CustomBlendsByPair) {
  brain->setDefaultBlend({CameraBlendStyle::EaseInOut, 2});
  // A star stands for any name on its side. Gameplay to Finish fits both star rules and is
  // expected to get the half second one; Finish to Kick fits none and falls back to the default of
  // two seconds.
  brain->customBlends() = {{"Kick", "Gameplay", {CameraBlendStyle::Cut, 0}},
                           {"*", "Finish", {CameraBlendStyle::EaseInOut, 0.5f}},
                           {"Gameplay", "*", {CameraBlendStyle::Linear, 3}}};
  struct Case {
    const char *from, *to;
    CameraBlendStyle style;
    float time;
  };
  const Case cases[] = {{"Kick", "Gameplay", CameraBlendStyle::Cut, 0},
                        {"Gameplay", "Finish", CameraBlendStyle::EaseInOut, 0.5f},
                        {"Kick", "Finish", CameraBlendStyle::EaseInOut, 0.5f},
                        {"Gameplay", "Kick", CameraBlendStyle::Linear, 3},
                        {"Finish", "Kick", CameraBlendStyle::EaseInOut, 2}};
  for (const Case& c : cases) {
    CameraBlendDefinition d = brain->LookupBlend(c.from, c.to);
    EXPECT_EQ(d.style, c.style) << c.from << " -> " << c.to;
    EXPECT_EQ(d.time, c.time) << c.from << " -> " << c.to;
  }
  // The kick-to-gameplay switch cuts; gameplay-to-finish blends for half a second.
  VirtualCamera* kick = MakeVcam("Kick", 10, {0, 0, 0});
  VirtualCamera* play = MakeVcam("Gameplay", 10, {10, 0, 0});
  VirtualCamera* finish = MakeVcam("Finish", 10, {10, 10, 0});
  kick->gameObject()->SetActive(true);
  rt.Frame(0.1);
  kick->gameObject()->SetActive(false);
  play->gameObject()->SetActive(true);
  rt.Frame(0.1);
  EXPECT_FALSE(brain->isBlending());
  ExpectNear(CamPos(), {10, 0, 0});
  play->gameObject()->SetActive(false);
  finish->gameObject()->SetActive(true);
  rt.Frame(0.1);
  // The 0.1 s frame before this one only starts the blend at weight 0. This one brings it to 0.25
  // of 0.5 s, where the eased weight is also 0.5, so y is half of 10.
  rt.Frame(0.25);
  EXPECT_NEAR(brain->blendWeight(), 0.5f, 1e-5f);
  ExpectNear(CamPos(), {10, 5, 0});
}

TEST_F(BrainTest, AnActiveOldCameraMovesOnAndAnInterruptedBlendStartsFromThePicture) {
  brain->setDefaultBlend({CameraBlendStyle::Linear, 1});
  GameObject* body = GameObject::Create("Body");
  VirtualCamera* a = MakeVcam("A", 10, {0, 0, 0});
  a->setFollow(body->transform());
  a->setFollowOffset({0, 0, 0});
  // Without offset or damping A sits exactly on the body, so the blend results show directly
  // whether A is still being updated.
  a->setDamping({0, 0, 0});
  VirtualCamera* b = MakeVcam("B", 20, {0, 10, 0});
  VirtualCamera* c = MakeVcam("C", 30, {0, 0, 20});
  a->gameObject()->SetActive(true);
  rt.Frame(0.25);
  b->gameObject()->SetActive(true);  // A stays active under B
  body->transform()->setPosition({1, 0, 0});
  rt.Frame(0.25);
  ExpectNear(CamPos(), {1, 0, 0});
  body->transform()->setPosition({2, 0, 0});
  rt.Frame(0.25);
  // At weight 0.25 the picture is three quarters of A at (2, 0, 0) and one quarter of B at (0, 10,
  // 0).
  ExpectNear(CamPos(), {1.5f, 2.5f, 0});  // A followed the body to x = 2
  a->gameObject()->SetActive(false);      // held at x = 2 from now on
  body->transform()->setPosition({3, 0, 0});
  rt.Frame(0.25);
  // Half of the held x = 2 gives 1; had A gone on following the body to 3, x would be 1.5.
  ExpectNear(CamPos(), {1, 5, 0});
  c->gameObject()->SetActive(true);
  rt.Frame(0.25);
  // C's change frame repeats the last picture instead of advancing the blend to B. That picture is
  // then the fixed start: a quarter of the way from (1, 5, 0) to (0, 0, 20) is (0.75, 3.75, 5).
  ExpectNear(CamPos(), {1, 5, 0});
  rt.Frame(0.25);
  ExpectNear(CamPos(), {0.75f, 3.75f, 5});
  // The incoming camera already counts as the live one while its blend is still running.
  EXPECT_EQ(LiveName(), "C");
}

TEST_F(BrainTest, FollowWithDampingAndLookAt) {
  GameObject* body = GameObject::Create("Body");
  body->transform()->setPosition({10, 0, 0});
  VirtualCamera* v = MakeVcam("Gameplay", 10, {0, 0, 0});
  v->setFollow(body->transform());
  v->setFollowOffset({0, 0, -10});
  v->setDamping({0.5f, 0, 0.5f});
  v->gameObject()->SetActive(true);
  rt.Frame(0.25);
  ExpectNear(CamPos(), {10, 0, -10});  // jumps into place when it comes on
  body->transform()->setPosition({20, 5, 0});
  // A 0.5 s damping closes 1 − 0.01^(0.25 / 0.5) = 90 % of the gap in 0.25 s; y is undamped.
  rt.Frame(0.25);
  // The goal is (20, 5, −10): x covers 9 of the 10 units missing, then 0.9 of the remaining 1 in
  // the next frame.
  ExpectNear(CamPos(), {19, 5, -10});
  rt.Frame(0.25);
  ExpectNear(CamPos(), {19.9f, 5, -10});

  // Following stops when the target is cleared: the camera stays where it is.
  v->setFollow(nullptr);
  body->transform()->setPosition({50, 0, 0});
  rt.Frame(0.25);
  ExpectNear(CamPos(), {19.9f, 5, -10});

  GameObject* flag = GameObject::Create("Flag");
  flag->transform()->setPosition({29.9f, 5, 0});
  v->setLookAt(flag->transform());
  rt.Frame(0.25);
  // The camera is at (19.9, 5, −10) and the flag 10 to the right and 10 ahead at the same height,
  // which makes a yaw of 45°.
  EXPECT_NEAR(camera->transform()->eulerAngles().y, 45, 1e-2f);
}

TEST_F(BrainTest, FollowZoomKeepsTheWidthInView) {
  struct Case {
    float width, depth, aspect, fov;
  };
  // The vertical angle is 2·atan(width / (2 · depth · aspect)). For width 2 at depth 1 on a square
  // view that is 2·atan(1) = 90°.
  const Case cases[] = {{10, 20, 2, 14.2500327f}, {50, 20, 2, 64.0107664f}, {2, 1, 1, 90}, {10, 40, 2, 7.1526687f}};
  for (const Case& c : cases) EXPECT_NEAR(FollowZoom::FieldOfViewForWidth(c.width, c.depth, c.aspect), c.fov, 1e-4f);

  GameObject* body = GameObject::Create("Body");
  VirtualCamera* v = MakeVcam("Gameplay", 10, {0, 0, 0});
  v->setFollow(body->transform());
  v->setFollowOffset({0, 0, -20});
  v->setDamping({0, 0, 0});
  auto* zoom = v->gameObject()->AddComponent<FollowZoom>();
  zoom->setWidth(10);
  zoom->setDamping(0.5f);
  zoom->setMinFOV(3);
  zoom->setMaxFOV(60);
  v->gameObject()->SetActive(true);
  rt.Frame(0.25);
  // 10 units across at depth 20 on a 2:1 view: 2·atan(10 / 80).
  EXPECT_NEAR(camera->fieldOfView(), 14.2500327f, 1e-3f);
  EXPECT_EQ(v->lens().fieldOfView, 60);  // the lens itself is untouched

  // Wider than the maximum allows: the view opens towards 60° with 90 % per 0.25 s.
  zoom->setWidth(50);
  rt.Frame(0.25);
  // The wanted 64.01° is limited to 60 before damping: 14.25 + 0.9 · 45.75 = 55.425. Damping
  // towards the unlimited angle would give about 59.03 here.
  EXPECT_NEAR(camera->fieldOfView(), 55.4250033f, 1e-3f);
  rt.Frame(0.25);
  EXPECT_NEAR(camera->fieldOfView(), 59.5425003f, 1e-3f);

  // Narrower than the minimum: held at 3°.
  zoom->setWidth(0.5f);
  // Width 0.5 would need about 0.72°. Each frame leaves a tenth of the gap, so after 20 frames
  // nothing measurable remains above the minimum.
  for (int i = 0; i < 20; ++i) rt.Frame(0.25);
  EXPECT_NEAR(camera->fieldOfView(), 3, 1e-3f);

  // Without a target the last field of view holds; switched off, the lens shows again.
  zoom->setWidth(10);
  // The width was set back to 10 first, which would ask for 14.25° if a target were still there;
  // staying at 3 shows that no new angle is worked out.
  v->setFollow(nullptr);
  rt.Frame(0.25);
  EXPECT_NEAR(camera->fieldOfView(), 3, 1e-3f);
  zoom->setEnabled(false);
  rt.Frame(0.25);
  EXPECT_EQ(camera->fieldOfView(), 60);
}

}  // namespace
