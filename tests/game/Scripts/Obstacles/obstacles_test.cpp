/*
 * Checks how obstacles react to the player's body and pass a hit on to the obstacles that depend
 * on them. Obstacle builds one of four kinds with the parts it needs, Figure builds a standing
 * figure with a ragdoll spawner, and Depend links any of them into chains. The shared ground
 * variable tells whether the player has landed, and the shared hit event feeds the notifications
 * count. Tests that care about order subscribe to that event and note the state of the objects at
 * each call. The last parts cover content validation and the ragdoll swap.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentSource.h"
#include "engine/data/Validation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/Scripts/Gameplay/RagDollSpawner.h"
#include "game/Scripts/Gameplay/Ragdoll.h"
#include "game/Scripts/Obstacles/BaseObstacle.h"
#include "game/Scripts/Obstacles/BendObstacle.h"
#include "game/Scripts/Obstacles/BreakableFloor.h"
#include "game/Scripts/Obstacles/OnHitParticle.h"
#include "game/Scripts/Obstacles/ShatteredObstacle.h"
#include "tests/game/support/LevelFixture.h"

using namespace engine;
using ov_thudder::Scripts::Gameplay::Ragdoll;
using ov_thudder::Scripts::Gameplay::RagDollSpawner;
using ov_thudder::Scripts::Obstacles::BreakableFloor;
using ov_thudder::Scripts::Obstacles::IHitable;
using ov_thudder::Scripts::Obstacles::OnHitParticle;
using testsupport::SetField;

namespace {

// The pieces carry no position of their own, so the placement of the broken copy comes from where
// it is spawned.
const char* kBroken = R"({"name": "Broken", "children": [
  {"name": "PieceA", "components": [{"type": "BoxCollider"}]},
  {"name": "PieceB", "components": [{"type": "BoxCollider"}]}]})";
// The head is named like the figure's head but has no position, so any pose the tests find there
// was taken over from the figure.
const char* kDoll = R"({"name": "Doll", "components": [{"type": "Ragdoll"}], "children": [
  {"name": "Head", "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]}]})";
const char* kSpark = R"({"name": "Spark", "components": [{"type": "ParticleSystem"}]})";

class ObstacleTest : public leveltest::LevelFixture {
 protected:
  ObstacleTest() : LevelFixture({{"Broken.json", kBroken}, {"Spark.json", kSpark}, {"Doll.json", kDoll}}) {
    auto m = Mesh::CreateBox({1, 1, 1}, "Pole");
    // One offset for each vertex, as a blend shape has to cover the whole mesh. Weight 0 is the
    // straight pole and weight 100 the fully bent one.
    std::vector<Vector3> deltas(static_cast<size_t>(m->vertexCount()), Vector3(0, 0, 1));
    m->AddBlendShape("Bent", deltas);
    mesh = rt.AddAsset(std::move(m));
  }

  // Builds an obstacle of the given kind that is ready to be hit. The constexpr branches add what
  // only one kind needs, and they are compiled only for that kind.
  template <class T>
  T* Obstacle(const std::string& name) {
    GameObject* g = Solid(name);
    T* o = g->AddComponent<T>();
    SetField(*o, "_playerHitGround", ground);
    SetField(*o, "_onObstacleHit", obstacleHit);
    if constexpr (std::is_same_v<T, BendObstacle>) {
      auto* renderer = g->AddComponent<SkinnedMeshRenderer>();
      renderer->setMesh(mesh);
      // The poles share one mesh asset, but the bend weight is kept by the renderer, so one bent
      // pole leaves the next one straight.
      SetField(*o, "_mesh", Handle<SkinnedMeshRenderer>(renderer));
    }
    if constexpr (std::is_same_v<T, ShatteredObstacle>) {
      GameObject* normal = GameObject::Create("Normal", g->transform());
      SetField(*o, "_normalObject", Handle<GameObject>(normal));
      SetField(*o, "_shatteredObjectTemplate", Template("Broken"));
    }
    if constexpr (std::is_same_v<T, BreakableFloor>) {
      GameObject* piece = GameObject::Create("Piece", g->transform());
      piece->AddComponent<BoxCollider>();
      // A default piece, so that the floor has something to break. A test that needs other pieces
      // sets the field again and replaces this list.
      SetField(*o, "_floorPieces", std::vector<Handle<GameObject>>{piece});
    }
    return o;
  }
  // A standing figure with a head, under a stand.
  RagDollSpawner* Figure(const std::string& tag) {
    GameObject* stand = GameObject::Create("Stand");
    // The stand is moved off the origin so that local and world positions differ: the figure at
    // (6, 1, 0) is at (1, 1, 0) under the stand. A pose copied in the wrong space would show.
    stand->transform()->setPosition({5, 0, 0});
    GameObject* g = Solid("Figure", "Untagged", stand->transform());
    g->transform()->setPosition({6, 1, 0});
    GameObject* head = GameObject::Create("Head", g->transform());
    head->transform()->setPosition({6, 2.5f, 0.5f});
    auto* s = g->AddComponent<RagDollSpawner>();
    SetField(*s, "_onCollisionWithTag", std::string(tag));
    SetField(*s, "_ragDollTemplate", Template("Doll"));
    return s;
  }
  // Replaces the whole list. It takes the hitable interface, so a ragdoll spawner can depend on an
  // obstacle just as another obstacle can.
  static void Depend(BaseObstacle* o, std::vector<IHitable*> dependents) {
    std::vector<Handle<IHitable>> list(dependents.begin(), dependents.end());
    SetField(*o, "_dependentObstacles", list);
  }

  Mesh* mesh = nullptr;
};

// What shows that each kind reacted, besides its notification.
bool KindReacted(BaseObstacle* o) {
  // Each kind is judged by its lasting effect: full bend weight, a spawned broken copy, or a body
  // on the first floor piece. The kinds are told apart at run time because the caller holds only
  // the base pointer.
  if (auto* bend = dynamic_cast<BendObstacle*>(o)) return bend->mesh()->GetBlendShapeWeight(0) == 100;
  if (auto* shattered = dynamic_cast<ShatteredObstacle*>(o)) return shattered->shatteredObject() != nullptr;
  if (auto* floor = dynamic_cast<BreakableFloor*>(o))
    return floor->floorPieces()[0]->GetComponent<Rigidbody>() != nullptr;
  // A plain obstacle has no visible effect, so its own flag has to do.
  return o->wasHit();
}

// Runs each kind through the same seven situations. The kinds differ only when hit through a
// dependent: a plain obstacle reacts again after the landing and after an earlier hit, while the
// other three keep their guard there too.
TEST_F(ObstacleTest, EachKindReactsOnceToTheBodyBeforeTheGroundAndPlainOnesToEveryDependentHit) {
  struct Case {
    const char* what;
    const char* tag;  // of the other party; null: hit through a dependent
    bool onGround;
    bool alreadyHit;
    bool plainReacts;
    bool guardedReacts;
  } cases[] = {
      {"the body's first contact", "Player", false, false, true, true},
      {"a contact with something else", "Balls", false, false, false, false},
      {"a contact after the landing", "Player", true, false, false, false},
      {"a second contact", "Player", false, true, false, false},
      {"through a dependent", nullptr, false, false, true, true},
      {"through a dependent after the landing", nullptr, true, false, true, false},
      {"through a dependent once hit", nullptr, false, true, true, false},
  };
  using Make = std::function<BaseObstacle*(const std::string&)>;
  std::pair<const char*, Make> kinds[] = {
      {"BaseObstacle", [this](const std::string& n) { return Obstacle<BaseObstacle>(n); }},
      {"BendObstacle", [this](const std::string& n) { return Obstacle<BendObstacle>(n); }},
      {"ShatteredObstacle", [this](const std::string& n) { return Obstacle<ShatteredObstacle>(n); }},
      {"BreakableFloor", [this](const std::string& n) { return Obstacle<BreakableFloor>(n); }},
  };
  for (auto& [kind, make] : kinds) {
    bool plain = std::string(kind) == "BaseObstacle";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind) + ": " + c.what);
      // Reset before the obstacle is built, since the previous case may have left it true, and the
      // first hit of the cases that need one must count.
      ground->SetValue(false);
      BaseObstacle* o = make(kind);
      BaseObstacle* hub = Obstacle<BaseObstacle>("Hub");
      // The hub is a plain obstacle whose only purpose is to pass its hit on to the obstacle under
      // test.
      Depend(hub, {o});
      GameObject* other = Solid("Other", c.tag ? c.tag : "Player");
      // The earlier hit is a real contact made while the player is still in the air, and it comes
      // before the count is reset.
      if (c.alreadyHit) Contact(o->gameObject(), body);
      bool reactedBefore = KindReacted(o);
      ground->SetValue(c.onGround);
      notifications = 0;
      if (c.tag)
        Contact(o->gameObject(), other);
      else
        hub->OnHit();
      // With a hub two notifications mean that the obstacle reacted and one means that only the
      // hub did, so 2 - 1 = 1 and 1 - 1 = 0.
      int own = notifications - (c.tag ? 0 : 1);  // the hub's own notification
      bool expected = plain ? c.plainReacts : c.guardedReacts;
      EXPECT_EQ(own, expected ? 1 : 0);
      if (!c.alreadyHit) {
        EXPECT_EQ(KindReacted(o), expected);
      } else {
        // The effect of the first hit is still there and would hide a second one, so only the
        // count above can tell. This makes sure that the first hit did take place.
        EXPECT_TRUE(reactedBefore);
      }
    }
  }
}

TEST_F(ObstacleTest, AHitReachesTheDependentsAfterTheEffectAndBeforeTheLookSwaps) {
  ShatteredObstacle* crate = Obstacle<ShatteredObstacle>("Crate");
  GameObject* sparkAt = GameObject::Create("SparkAt", crate->transform());
  // Set apart from the crate's centre, so that an effect placed at the crate instead of the marker
  // would be noticed.
  sparkAt->transform()->setLocalPosition({0, 2, 0});
  auto* particle = crate->gameObject()->AddComponent<OnHitParticle>();
  SetField(*particle, "_particle", Template("Spark"));
  SetField(*particle, "_particlePosition", Handle<Transform>(sparkAt->transform()));
  BendObstacle* pole = Obstacle<BendObstacle>("Pole");
  Depend(crate, {pole});
  GameObject* normal = crate->transform()->Find("Normal")->gameObject();

  // Counts the effects among the crate's children at the moment of the call, which is how the
  // callback sees whether the particle was there before the notification.
  auto sparks = [&] {
    int n = 0;
    for (Transform* child : crate->transform()->children()) n += child->GetComponent<ParticleSystem>() ? 1 : 0;
    return n;
  };
  std::vector<std::string> seen;
  obstacleHit->Subscribe(Delegate<>::Function([&] {
    seen.push_back("sparks " + std::to_string(sparks()) + ", bent " +
                   std::to_string(static_cast<int>(pole->mesh()->GetBlendShapeWeight(0))) + ", normal " +
                   (normal->destroyRequested() ? "gone" : "there"));
  }));
  Contact(crate->gameObject(), body);
  // The first entry is the crate's notification and the second the pole's. Both find the spark in
  // place and the normal look still there. The pole is unbent even in its own notification,
  // because it bends after announcing the hit.
  EXPECT_EQ(seen, (std::vector<std::string>{"sparks 1, bent 0, normal there", "sparks 1, bent 0, normal there"}));
  EXPECT_EQ(pole->mesh()->GetBlendShapeWeight(0), 100);
  // The swap takes place only once the dependents are done: now the normal look is marked for
  // removal and the collider is off.
  EXPECT_TRUE(normal->destroyRequested());
  EXPECT_FALSE(crate->obstacleCollider()->enabled());
  // The effect sits at the marker; the broken copy under the crate keeps its world placement.
  for (Transform* child : crate->transform()->children()) {
    if (child->GetComponent<ParticleSystem>()) {
      EXPECT_EQ(child->position(), sparkAt->transform()->position());
    }
  }
  ASSERT_NE(crate->shatteredObject(), nullptr);
  EXPECT_EQ(crate->shatteredObject()->transform()->parent(), crate->transform());
  EXPECT_EQ(crate->shatteredObject()->transform()->position(), crate->transform()->position());
}

TEST_F(ObstacleTest, PlainObstaclesListedTwiceAreHitTwiceAndACycleStopsWithAWarning) {
  BaseObstacle* shared = Obstacle<BaseObstacle>("Shared");
  BaseObstacle* a = Obstacle<BaseObstacle>("A");
  BaseObstacle* b = Obstacle<BaseObstacle>("B");
  // Shared can be reached by two ways, directly from A and again through B.
  Depend(a, {shared, b});
  Depend(b, {shared});
  a->OnHit();
  // Plain obstacles do not guard against a repeated hit, so both ways count.
  EXPECT_EQ(notifications, 4);  // a, shared, b, shared again

  BaseObstacle* x = Obstacle<BaseObstacle>("X");
  BaseObstacle* y = Obstacle<BaseObstacle>("Y");
  Depend(x, {y});
  Depend(y, {x});
  notifications = 0;
  // Started only now, so that the warning can come only from the cycle.
  LogCapture log;
  x->OnHit();
  // X hits Y, and Y would hit X again. The chain stops there, so each is counted once.
  EXPECT_EQ(notifications, 2);
  EXPECT_TRUE(log.Contains("Obstacle 'X' is reached again through its own dependents"));
}

TEST_F(ObstacleTest, TheBreakableFloorPushesOnlyItsNewBodiesAndOnlyWithinTheRadius) {
  BreakableFloor* floor = Obstacle<BreakableFloor>("Floor");
  // Near lies 0.3 from the floor's centre and Far 3, so one is within reach of the push and the
  // other is not. The small boxes keep Far's edge from coming into reach.
  GameObject* near = GameObject::Create("Near", floor->transform());
  near->transform()->setLocalPosition({0.3f, 0, 0});
  near->AddComponent<BoxCollider>()->setSize({0.1f, 0.1f, 0.1f});
  GameObject* far = GameObject::Create("Far", floor->transform());
  far->transform()->setLocalPosition({3, 0, 0});
  far->AddComponent<BoxCollider>()->setSize({0.1f, 0.1f, 0.1f});
  GameObject* loose = GameObject::Create("Loose", floor->transform());
  loose->transform()->setLocalPosition({-0.3f, 0, 0});
  loose->AddComponent<BoxCollider>()->setSize({0.1f, 0.1f, 0.1f});
  // This piece has a body before the hit. The floor must not add a second one, nor push the one it
  // finds, although the piece lies as close as Near.
  Rigidbody* own = loose->AddComponent<Rigidbody>();
  SetField(*floor, "_floorPieces", std::vector<Handle<GameObject>>{near, far, loose});
  // Otherwise falling would change the velocities that are compared with zero below.
  Physics::Get().setGravity({});

  Contact(floor->gameObject(), body);
  EXPECT_FALSE(floor->obstacleCollider()->enabled());
  EXPECT_EQ(loose->GetComponents<Rigidbody>().size(), 1u);
  // The push turns into velocity during this step, so the bodies are read only afterwards.
  Physics::Get().FixedStep(0.02f);
  // Near lies on the positive x side, so a push outwards from the centre gives it a positive x
  // velocity.
  EXPECT_GT(near->GetComponent<Rigidbody>()->velocity().x, 0);
  EXPECT_EQ(far->GetComponent<Rigidbody>()->velocity(), Vector3::zero());
  EXPECT_EQ(own->velocity(), Vector3::zero());
}

TEST_F(ObstacleTest, ValidationReportsCyclesOfPlainObstaclesAndMissingData) {
  // A and B depend on each other and both are plain, which makes the reported cycle. B and C also
  // depend on each other, but C is a bending obstacle that reacts once, so that pair is no fault.
  // D has neither fields nor a collider.
  AssetDatabase content(ContentSource::Memory({
      {"assets/level.json", R"({"assets": [{"type": "BoolVariable", "name": "Ground"},
                                           {"type": "SimpleEvent", "name": "Hit"}]})"},
      {"templates/Level.json", R"({"name": "Level", "children": [
        {"name": "A", "id": "a", "components": [{"type": "BoxCollider"}, {"type": "BaseObstacle",
          "fields": {"_playerHitGround": "Ground", "_onObstacleHit": "Hit", "_dependentObstacles": ["b"]}}]},
        {"name": "B", "id": "b", "components": [{"type": "BoxCollider"}, {"type": "BaseObstacle",
          "fields": {"_playerHitGround": "Ground", "_onObstacleHit": "Hit", "_dependentObstacles": ["a", "c"]}}]},
        {"name": "C", "id": "c", "components": [{"type": "BoxCollider"}, {"type": "BendObstacle",
          "fields": {"_playerHitGround": "Ground", "_onObstacleHit": "Hit", "_dependentObstacles": ["b"]}}]},
        {"name": "D", "components": [{"type": "ShatteredObstacle"}]}]})"},
  }));
  ValidationReport report = Validate(content);
  std::vector<std::string> messages;
  for (auto& f : report.faults) messages.push_back(f.message);
  std::vector<std::string> expected = {"_mesh is not set",  // C
                                       "_playerHitGround is not set",
                                       "_onObstacleHit is not set",
                                       "the obstacle's object has no collider",  // D
                                       "_shatteredObjectTemplate is not set",
                                       "plain obstacles depend on each other in a cycle ('A' -> 'B' -> 'A')"};
  // Matches by part of the text, so the messages may carry further detail and come in any order.
  for (const std::string& e : expected) {
    bool found = false;
    for (auto& m : messages) found = found || m.find(e) != std::string::npos;
    EXPECT_TRUE(found) << e << " in " << testing::PrintToString(messages);
  }
  // The texts alone would not show surplus faults. The count does, for example if the cycle were
  // reported from both ends or the one through C were reported too.
  EXPECT_EQ(messages.size(), expected.size()) << testing::PrintToString(messages);
}

TEST_F(ObstacleTest, ARagDollSpawnerSwapsTheFigureForARagDollInItsPoseOnce) {
  // An empty tag lets any object set it off, and an overlap counts like a contact. Unlike the
  // obstacles, the spawner still works after the landing.
  struct Case {
    const char* what;
    const char* tag;
    const char* otherTag;
    bool overlap;
    bool onGround;
    bool spawns;
  } cases[] = {
      {"any object when the tag is empty", "", "Ground", false, false, true},
      {"the named tag", "Player", "Player", false, false, true},
      {"another tag", "Player", "Balls", false, false, false},
      {"an overlap", "Player", "Player", true, false, true},
      {"after the landing", "Player", "Player", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ground->SetValue(c.onGround);
    RagDollSpawner* s = Figure(c.tag);
    GameObject* figure = s->gameObject();
    // The ragdoll is looked for under the figure's parent, because the figure itself is about to
    // be destroyed.
    Transform* stand = figure->transform()->parent();
    GameObject* other = c.overlap ? Trigger("Other", c.otherTag) : Solid("Other", c.otherTag);
    notifications = 0;
    if (c.overlap)
      Overlap(figure, other);
    else
      Contact(figure, other);
    EXPECT_EQ(s->ragDollSpawned(), c.spawns);
    EXPECT_EQ(figure->destroyRequested(), c.spawns);
    // The spawner does not raise the hit event, neither when it spawns nor when it ignores the
    // contact.
    EXPECT_EQ(notifications, 0);
    Ragdoll* doll = nullptr;
    for (Transform* child : stand->children())
      if (auto* d = child->GetComponent<Ragdoll>()) doll = d;
    ASSERT_EQ(doll != nullptr, c.spawns);
    if (!doll) continue;
    EXPECT_EQ(doll->transform()->position(), Vector3(6, 1, 0));
    // The template's head has no position, so this one can only come from the figure's head.
    EXPECT_EQ(doll->transform()->Find("Head")->position(), Vector3(6, 2.5f, 0.5f));
    s->OnHit();  // once only
    // The two children are the figure, which stays until the end of the frame, and one ragdoll. A
    // second spawn would make three.
    EXPECT_EQ(stand->childCount(), 2);
  }
}

TEST_F(ObstacleTest, AnObstacleSetsOffItsDependentsInListOrder) {
  BaseObstacle* wall = Obstacle<BaseObstacle>("Wall");
  BendObstacle* pole = Obstacle<BendObstacle>("Pole");
  RagDollSpawner* figure = Figure("Player");
  // The spawner is last on purpose. Were it reached before the pole, the second entry below would
  // already say that the doll is there.
  Depend(wall, {pole, figure});
  std::vector<std::string> seen;
  obstacleHit->Subscribe(Delegate<>::Function([&] {
    seen.push_back(std::string("bent ") + (pole->mesh()->GetBlendShapeWeight(0) == 100 ? "yes" : "no") + ", doll " +
                   (figure->ragDollSpawned() ? "yes" : "no"));
  }));
  Contact(wall->gameObject(), body);
  // The wall's notification, then the pole's (bent after it), then the figure (no notification).
  EXPECT_EQ(seen, (std::vector<std::string>{"bent no, doll no", "bent no, doll no"}));
  EXPECT_EQ(notifications, 2);
  // Read after the contact is over, when the whole chain has run and the pole has finished its
  // bend.
  EXPECT_EQ(pole->mesh()->GetBlendShapeWeight(0), 100);
  EXPECT_TRUE(figure->ragDollSpawned());
}

}  // namespace
