// The 3D pass on the offscreen driver: what the camera sees lands where it projects, property
// blocks override materials, transparent renderers blend over opaque ones, lines are drawn,
// and steady frames create no GL objects while gone renderers give theirs back.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "frontend/RenderStats.h"
#include "frontend/SceneDrawer.h"
#include "tests/frontend/OffscreenFixture.h"

namespace frontend_test {
namespace {

using namespace engine;

// Scenes here are built from 2-unit boxes and read back at single pixels. The camera has no pose
// set in SetUp and the tests' numbers take it to be at the origin looking along +z. An unscaled
// box placed at z therefore shows its front face at z - 1, which is where most sample points lie.
class SceneDrawing : public OffscreenFixture {
 protected:
  void SetUp() override {
    OffscreenFixture::SetUp();
    // A skip in the base SetUp only leaves that function, so without this check the scene would be
    // built on a fixture that never started.
    if (IsSkipped()) return;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    // The sky test expects exactly this colour overhead, so change both together.
    camera->setBackgroundColor({0.1f, 0.2f, 0.3f, 1});
    box = rt.AddAsset(Mesh::CreateBox({2, 2, 2}));
  }
  Material* Unlit(const char* name, Color c) {
    Material* m = rt.AddAsset(std::make_unique<Material>(name, "Unlit/Color"));
    m->setColor(c);
    return m;
  }
  // R lets a test place a skinned renderer the same way. Every renderer starts with the shared
  // box; a test that needs another shape calls setMesh afterwards.
  template <class R = MeshRenderer>
  R* Place(const char* name, Vector3 at, Material* m) {
    GameObject* g = GameObject::Create(name);
    g->transform()->setPosition(at);
    auto* r = g->AddComponent<R>();
    r->setMesh(box);
    r->setMaterial(m);
    return r;
  }
  // Projects with the camera's pose at the time of the call, so read a picture before moving the
  // camera. Nothing checks occlusion: the result is whatever is drawn in front along that
  // direction.
  Color At(const frontend::Picture& p, Vector3 world) {
    Vector3 s = camera->WorldToScreenPoint(world);
    return Pixel(p, s.x, s.y);
  }

  Camera* camera = nullptr;
  Mesh* box = nullptr;
};

TEST_P(SceneDrawing, RenderersShowWithTheirColoursWhereTheCameraProjectsThem) {
  Material* red = Unlit("Red", Color::red());
  Place("Front", {0, 1.5f, 6}, red);
  MaterialPropertyBlock green;
  green.SetColor("_Color", Color::green());
  // Shares the red material with the front box, so the block has to change this renderer alone.
  Place("Overridden", {-2, -3, 10}, red)->SetPropertyBlock(green);
  // Half transparent white in front of the red box: drawn after it, blended over it.
  MaterialPropertyBlock half;
  half.SetFloat("_Transparency", 0.5f);
  // Scaled to 0.4 units, its front face is at z = 2.8. Seen from the origin its centre falls at y
  // = 1.34 on the red face at z = 5, which spans 0.5 to 2.5, so red lies behind it.
  auto* veil = Place("Veil", {0, 0.75f, 3}, Unlit("White", Color::white()));
  veil->transform()->setLocalScale({0.2f, 0.2f, 0.2f});
  veil->SetPropertyBlock(half);
  auto* line = GameObject::Create("String")->AddComponent<LineRenderer>();
  line->SetPosition(0, {1, -4, 8});
  line->SetPosition(1, {4, -4, 8});
  line->setWidth(0.4f);
  line->setColor(Color::blue());
  rt.Frame(1.0 / 60);

  frontend::Picture p = Render();
  // A point near the face's upper right corner, clear of the veil.
  ExpectColor(At(p, {0.8f, 2.3f, 5}), Color::red(), 0.02f, "the red box");
  ExpectColor(At(p, {-2, -3, 9}), Color::green(), 0.02f, "the property block's colour");
  // Half white plus half red: red stays 1, green and blue become 0.5. A second blended layer would
  // give 0.75.
  ExpectColor(At(p, {0, 0.75f, 2.8f}), {1, 0.5f, 0.5f}, 0.03f, "the veil (its front faces only) over the red box");
  ExpectColor(At(p, {2.5f, -4, 8}), Color::blue(), 0.02f, "the line");
  // The two red-material boxes and the veil; the line is not in this count.
  EXPECT_EQ(view->drawnRenderers(), 3);
}

TEST_P(SceneDrawing, WhatStandsBetweenTheCameraAndTheBodyItFollowsIsLeftOut) {
  camera->gameObject()->AddComponent<CameraBrain>();
  Material* green = Unlit("Body", Color::green());
  MeshRenderer* body = Place("Body", {0, 0, 12}, green);
  Place("Wall", {0, 0, 6}, Unlit("Wall", Color::red()));             // on the line of sight
  Place("Aside", {2.2f, 0, 6}, Unlit("Aside", Color::white()));      // beside it
  Place("Under", {0, -1.5f, 11.5f}, Unlit("Under", Color::blue()));  // what the body lies on
  auto* follower = GameObject::Create("Follow Camera")->AddComponent<VirtualCamera>();
  follower->setFollow(body->transform());
  // The body is at z = 12, so this offset puts the camera back at the origin and the sample points
  // below keep their meaning.
  follower->setFollowOffset({0, 0, -12});
  rt.Frame(1.0 / 60);

  frontend::Picture p = Render();
  // This point projects to the middle of the wall's face, so the pixel would be red if the wall
  // were drawn.
  ExpectColor(At(p, {0, 0, 11}), Color::green(), 0.02f, "the body, through where the wall stands");
  ExpectColor(At(p, {1.5f, 0, 5}), Color::white(), 0.02f, "what is beside the line still draws");
  EXPECT_EQ(view->drawnRenderers(), 3) << "body, the one beside and the one under it; not the wall";
}

TEST_P(SceneDrawing, WorldTextsAreKeptOnTheScreenAndBelowTheHud) {
  Vector3 right = camera->transform()->right(), up = camera->transform()->up();
  struct Case {
    const char* what;
    Vector3 at;
  } cases[] = {{"off the right edge", {30, 0, 10}}, {"over the HUD", {0, 8, 10}}, {"in the middle", {0, -1, 10}}};
  float w = static_cast<float>(camera->pixelWidth()), h = static_cast<float>(camera->pixelHeight());
  for (const Case& c : cases) {
    // The text is 2 wide and 0.5 high, hence the checks one unit to each side and 0.25 above its
    // centre.
    Vector3 kept = frontend::SceneDrawer::KeptOnScreen(c.at, 2, 0.5f, *camera, right, up);
    Vector3 left = camera->WorldToScreenPoint(kept - right), rightEdge = camera->WorldToScreenPoint(kept + right);
    Vector3 top = camera->WorldToScreenPoint(kept + up * 0.25f);
    EXPECT_GT(left.x, 0) << c.what;
    EXPECT_LT(rightEdge.x, w) << c.what;
    // Screen y grows upward: the top 42% of the height is kept for the HUD, with half a pixel of
    // tolerance.
    EXPECT_LE(top.y, h * 0.58f + 0.5f) << c.what;
    EXPECT_NEAR(camera->WorldToScreenPoint(kept).z, 10, 1e-3f) << c.what << ": at the same depth";
  }
  EXPECT_EQ(frontend::SceneDrawer::KeptOnScreen({0, -1, 10}, 2, 0.5f, *camera, right, up), (Vector3{0, -1, 10}))
      << "a text well inside stays where it is";
}

TEST_P(SceneDrawing, SteadyFramesCreateNoGlObjectsAndGoneRenderersReleaseTheirs) {
  Material* red = Unlit("Red", Color::red());
  Place("Still", {0, 0, 6}, red);
  // A mesh of its own, because a blend shape added to the shared box would change it for the other
  // renderers too.
  Mesh* shaped = rt.AddAsset(Mesh::CreateBox({2, 2, 2}, "Shaped"));
  // One offset per vertex, each a full unit up.
  std::vector<Vector3> up(static_cast<size_t>(shaped->vertexCount()), Vector3{0, 1, 0});
  ASSERT_TRUE(shaped->AddBlendShape("Up", up));
  auto* skinned = Place<SkinnedMeshRenderer>("Skinned", {0, -3, 8}, red);
  skinned->setMesh(shaped);
  rt.Frame(1.0 / 60);
  // The first render may create GL objects; it has to come before the counters are reset.
  Render();

  view->stats().Reset();
  for (int i = 0; i < 3; ++i) {
    // Weights 0, 30 and 60 make the vertices differ on each pass, so the buffers must be updated
    // without creating new ones. At 60 the unit offset gives a lift of 0.6.
    skinned->SetBlendShapeWeight(0, 30.0f * static_cast<float>(i));
    rt.Frame(1.0 / 60);
    Render();
  }
  EXPECT_EQ(view->stats().objectsCreated, 0);
  // Guards against passing because nothing was drawn.
  EXPECT_GT(view->stats().drawCalls, 0);
  // The blend shape moved the skinned box up by 0.6: its new top edge is red.
  frontend::Picture p = Render();
  ExpectColor(At(p, {0, -1.3f, 7}), Color::red(), 0.02f, "the deformed skinned box");

  Object::Destroy(skinned->gameObject());
  rt.Frame(1.0 / 60);
  Render();
  // Counted since the reset, so 1 also means that the steady frames released nothing.
  EXPECT_EQ(view->stats().objectsReleased, 1);
}

TEST_P(SceneDrawing, LitFacesTowardTheLightAreBrighterThanFacesAway) {
  Material* grey = rt.AddAsset(std::make_unique<Material>("Grey", "Standard"));
  grey->setColor({0.8f, 0.8f, 0.8f, 1});
  // The light comes from above: seen from below-front, the top face is hidden and the
  // camera-facing front face is lit less than a face turned up toward the light.
  auto* ball = Place("Ball", {0, 0, 6}, grey);
  ball->setMesh(rt.AddAsset(Mesh::CreateSphere(1.5f, 32, 24)));
  rt.Frame(1.0 / 60);
  frontend::Picture p = Render();
  // Both points are 1.3 from the centre, inside the radius of 1.5, so their pixels fall on the
  // ball: one where it turns up, the other mirrored below.
  Color top = At(p, {0, 1.2f, 5.5f}), bottom = At(p, {0, -1.2f, 5.5f});
  EXPECT_GT(top.r, bottom.r + 0.2f) << "the sphere's upper side faces the light";
  EXPECT_GT(bottom.r, 0.1f) << "ambient light reaches the side away from the light";
}

TEST_P(SceneDrawing, TheSkyIsTheBackgroundOverheadAndPalerAtTheHorizonAndFarThingsFadeIntoIt) {
  Material* red = Unlit("Red", Color::red());
  Place("Near", {-2, 0, 8}, red);
  // Scaled to 120 units across, its front face is at z = 240.
  Place("Far", {1, 0, 300}, red)->transform()->setLocalScale({60, 60, 60});
  rt.Frame(1.0 / 60);
  frontend::Picture level = Render();
  Color top = Pixel(level, kWidth / 2.0f, kHeight - 3), horizon = At(level, {-20, 0, 400});
  EXPECT_GT(horizon.r, top.r + 0.1f) << "paler toward the horizon";
  EXPECT_GT(horizon.g, top.g + 0.1f);
  ExpectColor(At(level, {-2, 0, 7}), Color::red(), 0.02f, "a near thing keeps its colour");
  // The point is inside the box, but only its direction counts: it meets the front face at about x
  // = 0.9.
  Color far = At(level, {1, 0, 265});
  EXPECT_GT(far.g, horizon.g * 0.5f) << "a far thing is mostly sky";
  EXPECT_GT(far.r, far.g) << "yet shows a trace of its own colour";

  // Negative pitch looks up. No frame runs in between, so Render has to use the new pose directly.
  // Neither box reaches the centre of this view.
  camera->transform()->setEulerAngles({-89, 0, 0});
  frontend::Picture overhead = Render();
  ExpectColor(Pixel(overhead, kWidth / 2.0f, kHeight / 2.0f), {0.1f, 0.2f, 0.3f}, 0.02f, "the background overhead");
}

TEST_P(SceneDrawing, BodiesCastOneSoftShadowOnTheGroundBelowThem) {
  // A static ground collider under a lit floor, and two overlapping lit boxes above it.
  GameObject* ground = GameObject::Create("Ground");
  ground->transform()->setPosition({0, -3, 10});
  // The collider's top is at -3 + 0.5 = -2.5, level with the visible floor's top, where the
  // samples are taken.
  ground->AddComponent<BoxCollider>()->setSize({40, 1, 40});
  Material* grey = rt.AddAsset(std::make_unique<Material>("Grey", "Standard"));
  grey->setColor({0.8f, 0.8f, 0.8f, 1});
  // Unlit white reads 1 without a shadow, so any darkening comes from the shadow and not from
  // shading.
  Place("Floor", {0, -3, 10}, Unlit("Floor", Color::white()))->transform()->setLocalScale({20, 0.5f, 20});
  Place("Box", {0, -0.5f, 10}, grey)->transform()->setLocalScale({0.5f, 0.5f, 0.5f});
  Place("Other", {0.3f, 0, 10}, grey)->transform()->setLocalScale({0.5f, 0.5f, 0.5f});
  camera->transform()->setPosition({0, 2, 0});
  camera->transform()->setEulerAngles({30, 0, 0});
  rt.Frame(1.0 / 60);
  frontend::Picture p = Render();
  // The boxes span x from -0.5 to 0.5 and from -0.2 to 0.8; 0.15 is the middle of the part they
  // share. The camera sees this point beneath them.
  Color under = At(p, {0.15f, -2.5f, 10}), aside = At(p, {5, -2.5f, 10});
  ExpectColor(aside, Color::white(), 0.02f, "the floor away from the boxes");
  EXPECT_LT(under.r, 0.85f) << "the floor under the boxes is in shadow";
  // Darkening applied once per box would push the value lower, which this bound is there to catch.
  EXPECT_GT(under.r, 0.4f) << "the overlapping shadows of the two boxes darken it once";
}

// Each test runs once per value, so the colours and object counts have to hold for both.
INSTANTIATE_TEST_SUITE_P(Gl, SceneDrawing, ::testing::Values("core", "es"));

}  // namespace
}  // namespace frontend_test
