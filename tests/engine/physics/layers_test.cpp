// Collision filtering (layers, jointed bodies) and continuous collision detection.
#include "engine/physics/CollisionLayer.h"
#include "engine/physics/PhysicsSettings.h"
#include "physics_fixture.h"
#include "tests/engine/data/SetField.h"

namespace physics_test {
namespace {

// Builds small scenes of balls, floors and walls, steps the simulation, and tells from where a
// ball ends up, or from what a recorder noted, whether two bodies collided. The fixture prepares a
// layer table with one pair switched off; the tests put objects on a layer by name through a
// component. Loops leave the objects of earlier rounds in the scene, so each round is placed apart
// from the last.
class PhysicsFiltering : public PhysicsTest {
 protected:
  PhysicsFiltering() {
    physics.layers().SetNames({"PlayerRoot", "Player"});
    // Index 0 is Default, so the two names take 1 and 2: this switches off PlayerRoot against
    // Player and leaves each colliding with itself.
    physics.layers().SetCollision(1, 2, false);
  }
  static void OnLayer(GameObject* g, const char* layer) { g->AddComponent<CollisionLayer>()->setLayer(layer); }
};

TEST_F(PhysicsFiltering, LayersOfTheMatrixPassThroughEachOtherAndCollideWithTheRest) {
  GameObject* floor = Ground(0);
  OnLayer(floor, "PlayerRoot");
  struct Case {
    const char* layer;
    bool landsOnFloor;
  } cases[] = {{"Player", false}, {"Default", true}, {"PlayerRoot", true}};
  float x = -6;
  for (const Case& c : cases) {
    GameObject* ball = Ball({x += 3, 2, 0});
    OnLayer(ball, c.layer);
    Step(100);
    // The floor's top is at 0, so a ball that was let through is below it by now.
    EXPECT_EQ(ball->transform()->position().y > 0, c.landsOnFloor) << c.layer;
  }
}

// The world keeps each body's layer between pairs: a layer set, added or removed later must
// still decide the next pair. The balls first rest on a shelf (their layers are looked up
// there), then the shelf goes and they fall to a floor on the PlayerRoot layer.
TEST_F(PhysicsFiltering, ALayerChangedLaterDecidesTheNextPair) {
  GameObject* floor = Ground(0);
  OnLayer(floor, "PlayerRoot");
  // The shelf gets no layer component and so counts as Default, which stops Player balls too.
  GameObject* shelf = Ground(5);
  GameObject* renamed = Ball({-3, 5.5f, 0});
  OnLayer(renamed, "Player");
  GameObject* added = Ball({0, 5.5f, 0});
  GameObject* removed = Ball({3, 5.5f, 0});
  OnLayer(removed, "Player");
  GameObject* unchanged = Ball({6, 5.5f, 0});
  OnLayer(unchanged, "Player");
  Step(20);
  ASSERT_GT(unchanged->transform()->position().y, 5) << "every ball rests on the shelf";
  renamed->GetComponent<CollisionLayer>()->setLayer("Default");
  OnLayer(added, "Player");
  Object::Destroy(removed->GetComponent<CollisionLayer>());
  rt.Frame(0.001f);  // destruction happens at the end of a frame
  shelf->SetActive(false);
  Step(100);
  EXPECT_GT(renamed->transform()->position().y, 0) << "renamed to Default: lands";
  EXPECT_LT(added->transform()->position().y, 0) << "given the Player layer: falls through";
  EXPECT_GT(removed->transform()->position().y, 0) << "layer removed: Default, lands";
  EXPECT_LT(unchanged->transform()->position().y, 0) << "still Player: falls through";
}

TEST_F(PhysicsFiltering, JointedBodiesDoNotCollideUnlessTheJointAsksForIt) {
  for (bool enable : {false, true}) {
    // The radii add up to 1.0 and the centres are 0.6 apart, so the pair overlaps by 0.4 from the
    // start. Without gravity, nothing but this overlap can cause a collision.
    GameObject* a = Ball({enable ? 5.0f : 0.0f, 5, 0}, 0.5f, "a");
    GameObject* b = Ball({enable ? 5.6f : 0.6f, 5, 0}, 0.5f, "b");  // overlapping
    BodyOf(a)->setUseGravity(false);
    BodyOf(b)->setUseGravity(false);
    auto* recorder = a->AddComponent<Recorder>();
    auto* j = b->AddComponent<ConfigurableJoint>();
    j->setEnableCollision(enable);
    j->setConnectedBody(BodyOf(a));
    Step(5);
    EXPECT_EQ(recorder->collisions.empty(), !enable) << enable;
  }
}

TEST_F(PhysicsFiltering, SettingsFillTheLayerTableFromData) {
  auto settings = std::make_unique<PhysicsSettings>();
  // The repeated "Props" takes no second index, so Player ends up at 2 behind Default and Props.
  testsupport::SetField(*settings, "layers", std::vector<std::string>{"Props", "Player", "Props"});
  testsupport::SetField(*settings, "ignoredLayerPairs",
                        std::vector<LayerPair>{{"Player", "Player"}, {"Props", "Nowhere"}});
  LogCapture log;
  rt.AddAsset(std::move(settings));
  EXPECT_EQ(physics.layers().names(), (std::vector<std::string>{"Default", "Props", "Player"}));
  EXPECT_FALSE(physics.layers().Collide(2, 2));
  // The fixture had switched off 1 against 2; loading the settings replaces that table instead of
  // adding to it.
  EXPECT_TRUE(physics.layers().Collide(1, 2));
  EXPECT_TRUE(log.Contains("'Nowhere'"));
}

TEST_F(PhysicsFiltering, AFastBodySweptContinuouslyDoesNotTunnelThroughAThinWall) {
  for (bool continuous : {false, true}) {
    float z = continuous ? 10.0f : 0.0f;
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->setPosition({0, 5, z});
    // The ball goes from x = -3 to 5 in its first step, while the wall reaches only from -0.025 to
    // 0.025. No step ends in contact, so only a sweep along the path finds the wall.
    wall->AddComponent<BoxCollider>()->setSize({0.05f, 4, 4});
    GameObject* ball = Ball({-3, 5, z}, 0.1f);
    Rigidbody* rb = BodyOf(ball);
    rb->setUseGravity(false);
    rb->setContinuousCollision(continuous);
    rb->setVelocity({400, 0, 0});  // 8 units a step
    Step(3);
    EXPECT_EQ(ball->transform()->position().x < 0, continuous) << continuous;
  }
}

}  // namespace
}  // namespace physics_test
