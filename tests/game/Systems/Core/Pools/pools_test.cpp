#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentSource.h"
#include "engine/data/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "game/Systems/Core/Pools/ComponentPool.h"
#include "game/Systems/Core/Pools/ParticleSystemPool.h"
#include "game/Systems/Core/Pools/TransformPool.h"

using namespace engine;

namespace pools_test {

// A pooled component of the tests.
struct PoolProbe : Behaviour {
  int enables = 0;
  void OnEnable() override { ++enables; }
};

}  // namespace pools_test

using namespace pools_test;

ENGINE_REGISTER_TYPE_AS(pools_test::PoolProbe, "PoolsTestProbe")

namespace {

class ProbePool : public ComponentPool<PoolProbe> {};

// A pool of a type that is not a component and that does not say how to reach its object.
struct Token : Behaviour {};
class TokenPool : public ObjectPool<Token> {};

class PoolTest : public ::testing::Test {
 protected:
  PoolTest()
      : db(ContentSource::Memory({
            {"templates/Burst.json", R"({"name": "Burst", "components": [{"type": "PoolsTestProbe"}]})"},
            {"templates/Plain.json", R"({"name": "Plain"})"},
            {"templates/Pop.json", R"({"name": "Pop", "components": [{"type": "ParticleSystem"}]})"},
        })) {}

  template <class P>
  P* Pool(const std::string& name, int32_t extend, const char* templateName = "Burst") {
    auto pool = std::make_unique<P>();
    pool->setName(name);
    pool->extendAmount = extend;
    pool->templateRef = TemplateRef(db.FindTemplate(templateName));
    return rt.AddAsset(std::move(pool));
  }
  static bool Active(Component* c) { return c->gameObject()->activeSelf(); }

  Runtime rt;
  AssetDatabase db;
};

TEST_F(PoolTest, AFreshPoolInitialisesItselfAndHandsOutFirstInFirstOut) {
  ProbePool* pool = Pool<ProbePool>("BalloonParticlesPool", 3);
  EXPECT_FALSE(pool->Initialized());
  EXPECT_EQ(pool->count(), 0);

  PoolProbe* first = pool->GetObject();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(pool->Initialized());
  Transform* parent = pool->parent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->gameObject()->name(), "BalloonParticlesPool");
  EXPECT_EQ(parent->parent(), nullptr);
  ASSERT_EQ(parent->childCount(), 3);
  EXPECT_EQ(first->transform(), parent->GetChild(0));
  EXPECT_TRUE(Active(first));
  EXPECT_FALSE(parent->GetChild(1)->gameObject()->activeSelf());
  EXPECT_FALSE(parent->GetChild(2)->gameObject()->activeSelf());
  EXPECT_EQ(pool->count(), 2);

  // First in, first out; an empty pool grows by extendAmount at the back.
  EXPECT_EQ(pool->GetObject()->transform(), parent->GetChild(1));
  EXPECT_EQ(pool->GetObject()->transform(), parent->GetChild(2));
  PoolProbe* fourth = pool->GetObject();
  EXPECT_EQ(parent->childCount(), 6);
  EXPECT_EQ(fourth->transform(), parent->GetChild(3));
  EXPECT_EQ(pool->count(), 2);
  EXPECT_EQ(pool->instantiated().size(), 6u);

  // A returned instance goes to the back of the queue.
  pool->InsertObject(first);
  EXPECT_EQ(pool->GetObject()->transform(), parent->GetChild(4));
  EXPECT_EQ(pool->GetObject()->transform(), parent->GetChild(5));
  EXPECT_EQ(pool->GetObject(), first);
}

TEST_F(PoolTest, ReturningTakesInstancesBackUnderTheParentOnce) {
  ProbePool* pool = Pool<ProbePool>("Pool", 2);
  PoolProbe* a = pool->GetObject();
  PoolProbe* b = pool->GetObject();
  GameObject* elsewhere = GameObject::Create("elsewhere");
  elsewhere->transform()->setPosition(Vector3(10, 0, 0));
  a->transform()->SetParent(elsewhere->transform(), false);
  a->transform()->setLocalPosition(Vector3(1, 2, 3));
  Vector3 world = a->transform()->position();

  pool->InsertObject(a);
  pool->InsertObject(a);  // twice: still queued once
  EXPECT_EQ(pool->count(), 1);
  EXPECT_FALSE(Active(a));
  EXPECT_EQ(a->transform()->parent(), pool->parent());
  EXPECT_EQ(a->transform()->position(), world);  // world placement kept

  // InsertAll returns every instance created, each once, inactive, under the parent.
  pool->InsertAll();
  EXPECT_EQ(pool->count(), 2);
  for (auto& h : pool->instantiated()) {
    EXPECT_FALSE(Active(h.get()));
    EXPECT_EQ(h->transform()->parent(), pool->parent());
  }
  EXPECT_EQ(pool->GetObject(), a);
  EXPECT_EQ(pool->GetObject(), b);
}

TEST_F(PoolTest, ExplicitInitialiseUsesTheGivenParentAndStartsAfresh) {
  ProbePool* pool = Pool<ProbePool>("Pool", 5);
  GameObject* panel = GameObject::Create("Panel");
  pool->Initialize(1, panel->transform());
  EXPECT_EQ(pool->count(), 1);
  EXPECT_EQ(panel->transform()->childCount(), 1);
  PoolProbe* old = pool->GetObject();

  pool->Initialize(0, panel->transform());
  EXPECT_TRUE(pool->instantiated().empty());  // earlier instances are no longer tracked
  pool->InsertAll();
  EXPECT_EQ(pool->count(), 0);
  EXPECT_TRUE(Active(old));
}

TEST_F(PoolTest, APoolThatCannotGrowReportsAndGivesNothing) {
  ProbePool* pool = Pool<ProbePool>("EmptyPool", 0);
  LogCapture capture;
  EXPECT_EQ(pool->GetObject(), nullptr);
  EXPECT_EQ(
      capture.texts(LogLevel::Error),
      (std::vector<std::string>{"Pool 'EmptyPool' has no object to hand out: it is empty and extendAmount is 0"}));

  // A template without the pooled component gives nothing either, with the reason.
  ProbePool* wrong = Pool<ProbePool>("WrongPool", 1, "Plain");
  capture.Clear();
  EXPECT_EQ(wrong->GetObject(), nullptr);
  // Self-initialisation and the growth attempt each fail once, then nothing is handed out.
  const std::string noComponent = "Pool 'WrongPool': template 'Plain' has no component of the pooled type on its root";
  EXPECT_EQ(
      capture.texts(LogLevel::Error),
      (std::vector<std::string>{noComponent, noComponent,
                                "Pool 'WrongPool' has no object to hand out: it is empty and extendAmount is 1"}));
  rt.Frame(0.016);
  EXPECT_EQ(wrong->parent()->childCount(), 0);  // the unusable copies are gone
}

TEST_F(PoolTest, DestroyedInstancesAreNotHandedOut) {
  ProbePool* pool = Pool<ProbePool>("Pool", 2);
  pool->Initialize(2, GameObject::Create("Holder")->transform());
  Object::Destroy(pool->parent()->GetChild(0)->gameObject());
  rt.Frame(0.016);
  PoolProbe* got = pool->GetObject();
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->transform(), pool->parent()->GetChild(0));  // the former second instance
  EXPECT_EQ(pool->count(), 0);
}

TEST_F(PoolTest, TheBasePoolCannotReachItsObjects) {
  TokenPool* pool = Pool<TokenPool>("TokenPool", 1);
  auto go = std::unique_ptr<GameObject>(GameObject::CreateDetached("token"));
  LogCapture capture;
  pool->Initialize(0, nullptr);
  pool->InsertObject(go->AddComponent<Token>());
  // Resetting and re-parenting both need the object: two reports, nothing else happens.
  EXPECT_EQ(capture.texts(LogLevel::Error),
            (std::vector<std::string>(2,
                                      "Pool 'TokenPool': the cast of a pooled object to its scene object has to be "
                                      "defined by the pool's class")));
  EXPECT_EQ(pool->count(), 1);
}

TEST_F(PoolTest, ATransformPoolPoolsTheRootTransforms) {
  TransformPool* pool = Pool<TransformPool>("TransformPool", 1, "Plain");
  Transform* t = pool->GetObject();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->gameObject()->name(), "Plain");
  EXPECT_TRUE(t->gameObject()->activeSelf());
}

TEST_F(PoolTest, AParticlePoolNeverSwitchesItsSystemsOnOrOff) {
  ParticleSystemPool* pool = Pool<ParticleSystemPool>("BalloonParticlesPool", 2, "Pop");
  ParticleSystem* a = pool->GetObject();
  ASSERT_NE(a, nullptr);
  // Both instances are active, the one handed out and the one still in the pool.
  for (auto& h : pool->instantiated()) EXPECT_TRUE(h->gameObject()->activeSelf());
  GameObject* balloon = GameObject::Create("Balloon");
  a->transform()->SetParent(balloon->transform());
  a->gameObject()->SetActive(false);  // whatever the taker does is left as it is
  pool->InsertObject(a);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->transform()->parent(), pool->parent());
  a->gameObject()->SetActive(true);
  pool->InsertAll();
  for (auto& h : pool->instantiated()) EXPECT_TRUE(h->gameObject()->activeSelf());
  EXPECT_EQ(pool->count(), 2);
}

}  // namespace
