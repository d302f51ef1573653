#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

// Records every hook as "name.Hook".
struct Probe : Behaviour {
  std::string label;
  std::function<void(Probe&)> onUpdate, onEnable, onDisable, onDestroy;
  explicit Probe(std::string l = "p") : label(std::move(l)) {}
  void Awake() override { g_calls.push_back(label + ".Awake"); }
  void OnEnable() override {
    g_calls.push_back(label + ".OnEnable");
    Once(onEnable);
  }
  void Start() override { g_calls.push_back(label + ".Start"); }
  void Update() override {
    g_calls.push_back(label + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override {
    g_calls.push_back(label + ".OnDisable");
    Once(onDisable);
  }
  void OnDestroy() override {
    g_calls.push_back(label + ".OnDestroy");
    Once(onDestroy);
  }
  // Runs a hook's extra action the first time only.
  void Once(std::function<void(Probe&)>& action) {
    if (!action) return;
    auto run = std::move(action);
    action = nullptr;
    run(*this);
  }
};

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  Runtime rt;
};

using Calls = std::vector<std::string>;

TEST_F(Lifecycle, CreationActivationAndDestructionOrder) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Probe>("a");
  EXPECT_EQ(g_calls, (Calls{"a.Awake", "a.OnEnable"}));
  rt.Frame(0.016);
  rt.Frame(0.016);
  EXPECT_EQ(g_calls, (Calls{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));

  g_calls.clear();
  go->SetActive(false);
  go->SetActive(true);
  rt.Frame(0.016);
  EXPECT_EQ(g_calls, (Calls{"a.OnDisable", "a.OnEnable", "a.Update"}));

  g_calls.clear();
  Handle<GameObject> h = go;
  Object::Destroy(go);
  EXPECT_TRUE(h);  // still alive until the end of the frame
  rt.Frame(0.016);
  EXPECT_EQ(g_calls, (Calls{"a.Update", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(h);
  EXPECT_EQ(h.get(), nullptr);
}

// activeInHierarchy is kept between changes; each kind of change must reach the objects below
// the one it touches, and nothing else.
TEST_F(Lifecycle, ActiveInHierarchyFollowsEveryChangeAboveAnObject) {
  GameObject* top = GameObject::Create("top");
  GameObject* middle = GameObject::Create("middle", top->transform());
  GameObject* bottom = GameObject::Create("bottom", middle->transform());
  GameObject* off = GameObject::Create("off");
  GameObject* loose = GameObject::CreateDetached("loose");
  auto fresh = [](const GameObject* g) {
    if (!g->scene()) return false;
    for (; g; g = g->parentObject())
      if (!g->activeSelf()) return false;
    return true;
  };
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"as made", [] {}},
      {"another root switched off", [&] { off->SetActive(false); }},
      {"top switched off", [&] { top->SetActive(false); }},
      {"bottom switched off below an inactive top", [&] { bottom->SetActive(false); }},
      {"top switched on", [&] { top->SetActive(true); }},
      {"bottom switched on", [&] { bottom->SetActive(true); }},
      {"middle under the inactive root", [&] { middle->transform()->SetParent(off->transform()); }},
      {"that root switched on", [&] { off->SetActive(true); }},
      {"middle back to the root", [&] { middle->transform()->SetParent(nullptr); }},
      {"a detached object placed under the bottom", [&] { loose->transform()->SetParent(bottom->transform()); }},
      {"middle switched off", [&] { middle->SetActive(false); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.change();
    for (const GameObject* g : {top, middle, bottom, off, loose})
      for (int read = 0; read < 2; ++read) EXPECT_EQ(g->activeInHierarchy(), fresh(g)) << g->name();
  }
  // Torn down: the object and what lies below it read as inactive from the start of it.
  bool bottomActiveInTeardown = true;
  struct Watch : Behaviour {
    std::function<void()> onDisable;
    void OnDisable() override { onDisable(); }
  };
  middle->SetActive(true);
  ASSERT_TRUE(loose->activeInHierarchy());
  loose->AddComponent<Watch>()->onDisable = [&] { bottomActiveInTeardown = bottom->activeInHierarchy(); };
  Object::Destroy(middle);
  EXPECT_TRUE(bottom->activeInHierarchy());  // until the end of the frame
  rt.Frame(0.02);
  EXPECT_FALSE(bottomActiveInTeardown);
}

TEST_F(Lifecycle, InactiveHierarchyDefersAwakeUntilActivation) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child", parent->transform());
  child->AddComponent<Probe>("c");
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());

  parent->SetActive(true);
  EXPECT_EQ(g_calls, (Calls{"c.Awake", "c.OnEnable"}));

  // Reparenting under an inactive object disables; back to the root enables again.
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  g_calls.clear();
  child->transform()->SetParent(off->transform());
  child->transform()->SetParent(nullptr);
  EXPECT_EQ(g_calls, (Calls{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(Lifecycle, DestroyInsideUpdateAndObjectsCreatedDuringAFrame) {
  GameObject* a = GameObject::Create("a");
  Probe* pa = a->AddComponent<Probe>("a");
  GameObject* b = GameObject::Create("b");
  b->AddComponent<Probe>("b");
  rt.Frame(0.016);
  g_calls.clear();

  Handle<GameObject> hb = b;
  pa->onUpdate = [&](Probe& self) {
    Object::Destroy(hb.get());
    // Made during Update: awake and enabled now, started next frame, no Update this frame.
    GameObject::Create("n")->AddComponent<Probe>("n");
    self.onUpdate = nullptr;
  };
  rt.Frame(0.016);
  EXPECT_EQ(g_calls, (Calls{"a.Update", "n.Awake", "n.OnEnable", "b.Update", "b.OnDisable", "b.OnDestroy"}));
  EXPECT_FALSE(hb);
  g_calls.clear();
  rt.Frame(0.016);
  EXPECT_EQ(g_calls, (Calls{"n.Start", "a.Update", "n.Update"}));
}

TEST_F(Lifecycle, DestroyingParentDestroysChildrenAndHandlesReadEmpty) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  Probe* probe = child->AddComponent<Probe>("c");
  Handle<Probe> hp = probe;
  Handle<Transform> ht = child->transform();
  Object::Destroy(parent);
  Object::Destroy(child);  // asked twice through the hierarchy: still destroyed once
  rt.Frame(0.016);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(ht);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c.OnDestroy"), 1);
  EXPECT_TRUE(rt.activeScene().rootObjects().empty());
}

// A hook that moves its own object out of the parent being activated, deactivated or
// destroyed: the siblings after it still get their hooks, and the moved object lives on.
TEST_F(Lifecycle, HooksMovingAChildAwayDoNotMakeItsSiblingsBeMissed) {
  enum class Act { Activate, Deactivate, Destroy };
  for (Act act : {Act::Activate, Act::Deactivate, Act::Destroy}) {
    SCOPED_TRACE(static_cast<int>(act));
    g_calls.clear();
    GameObject* parent = GameObject::Create("parent");
    if (act == Act::Activate) parent->SetActive(false);
    Probe* probes[3];
    for (int i = 0; i < 3; ++i)
      probes[i] = GameObject::Create("child", parent->transform())->AddComponent<Probe>(std::string(1, char('a' + i)));
    auto moveAway = [](Probe& p) { p.transform()->SetParent(nullptr); };
    Handle<Probe> a = probes[0], b = probes[1], c = probes[2];
    if (act == Act::Activate) {
      probes[0]->onEnable = moveAway;
      parent->SetActive(true);
    } else {
      probes[0]->onDisable = moveAway;
      if (act == Act::Deactivate) parent->SetActive(false);
      if (act == Act::Destroy) Object::Destroy(parent);
    }
    rt.Frame(0.016);
    const bool siblingsLive = act == Act::Activate;
    if (act == Act::Destroy) {
      EXPECT_FALSE(b);
      EXPECT_FALSE(c);
      EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "b.OnDestroy"), 1);
      EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c.OnDestroy"), 1);
    } else {
      EXPECT_EQ(b->isActiveAndEnabled(), siblingsLive);
      EXPECT_EQ(c->isActiveAndEnabled(), siblingsLive);
    }
    // The moved object sits at the root, enabled, and keeps being updated.
    ASSERT_TRUE(a);
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_TRUE(a->isActiveAndEnabled());
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.OnDestroy"), 0);
    g_calls.clear();
    rt.Frame(0.016);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.Update"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c.Update"), siblingsLive ? 1 : 0);
    Object::Destroy(a->gameObject());
    if (act != Act::Destroy) Object::Destroy(parent);
    rt.Frame(0.016);
  }
}

// Hooks running while something is torn down cannot bring anything of it back to life:
// it would go with the object and leave the frame calling into freed memory.
TEST_F(Lifecycle, NothingMadeOrEnabledDuringTeardownOutlivesIt) {
  struct Case {
    const char* what;
    std::function<void(Probe&)> onDestroy;
    bool destroyComponentOnly;
  };
  const Case cases[] = {
      {"child made under the dying object",
       [](Probe& p) { GameObject::Create("made", p.transform())->AddComponent<Probe>("made"); }, false},
      {"component added to the dying object", [](Probe& p) { p.gameObject()->AddComponent<Probe>("made"); }, false},
      {"dying object switched off and on",
       [](Probe& p) {
         p.gameObject()->SetActive(false);
         p.gameObject()->SetActive(true);
       },
       false},
      {"dying component enabled again",
       [](Probe& p) {
         p.setEnabled(false);
         p.setEnabled(true);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_calls.clear();
    GameObject* go = GameObject::Create("dying");
    Probe* p = go->AddComponent<Probe>("p");
    p->onDestroy = c.onDestroy;
    rt.Frame(0.016);
    g_calls.clear();
    Handle<GameObject> h = go;
    Object::Destroy(c.destroyComponentOnly ? static_cast<Object*>(p) : go);
    rt.Frame(0.016);
    rt.Frame(0.016);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "made.OnEnable"), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "p.OnEnable"), 0);
    EXPECT_EQ(g_calls.back(), "p.OnDestroy");  // and nothing of it runs afterwards
    EXPECT_EQ(static_cast<bool>(h), c.destroyComponentOnly);
    if (h) Object::Destroy(h.get());
    rt.Frame(0.016);
  }
}

TEST_F(Lifecycle, ADeactivationHookThatActivatesTheObjectAgainLeavesItWhole) {
  GameObject* go = GameObject::Create("o");
  Probe* a = go->AddComponent<Probe>("a");
  Probe* b = go->AddComponent<Probe>("b");
  GameObject* child = GameObject::Create("child", go->transform());
  Probe* c = child->AddComponent<Probe>("c");
  a->onDisable = [](Probe& p) { p.gameObject()->SetActive(true); };
  go->SetActive(false);
  EXPECT_TRUE(go->activeInHierarchy());
  for (Probe* p : {a, b, c}) EXPECT_TRUE(p->isActiveAndEnabled()) << p->label;
}

// A delayed destruction counts game time and happens at the end of the frame that reaches it;
// a delay that is not a positive number destroys at the end of the present frame.
TEST_F(Lifecycle, DelayedDestructionRunsOnGameTime) {
  Time::SetTimeScale(0.5f);
  struct Case {
    float delay;
    int frames;  // of 0.1 s real (0.05 s game) until it is gone
  };
  const Case cases[] = {{0.2f, 4}, {0.01f, 1}, {0.0f, 1}, {-1.0f, 1}, {std::nanf(""), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    Handle<GameObject> h = GameObject::Create("timed");
    Object::Destroy(h.get(), c.delay);
    int n = 0;
    while (h && n < 100) {
      rt.Frame(0.1);
      ++n;
    }
    EXPECT_EQ(n, c.frames);
  }
}

// Tearing the runtime down destroys every scene; an OnDestroy that makes a new object then
// must not place it in a scene that is already gone.
TEST(RuntimeTeardown, ObjectsMadeByOnDestroyGoWithTheScenes) {
  struct Spawner : Behaviour {
    int* made;
    explicit Spawner(int* m) : made(m) {}
    void OnDestroy() override {
      ++*made;
      GameObject::Create("late")->AddComponent<Probe>("late");
    }
  };
  g_calls.clear();
  int made = 0;
  {
    Runtime rt;
    GameObject::Create("main object")->AddComponent<Spawner>(&made);
    Scene& second = rt.CreateScene("second");
    rt.SetActiveScene(second);  // torn down before the first scene
    GameObject::Create("second object")->AddComponent<Spawner>(&made);
  }
  EXPECT_EQ(made, 2);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "late.OnDestroy"), 2);
}

// A destruction asked for inside a creation or destruction hook is deferred like any other:
// the hooks already under way finish, Start never runs, and the end of the frame takes it.
TEST_F(Lifecycle, DestroyingInsideAwakeOnEnableOrOnDestroy) {
  enum class In { Awake, OnEnable, OnDestroy };
  struct Self : Probe {
    In in;
    Self(In i) : Probe("s"), in(i) {}
    void Awake() override {
      Probe::Awake();
      if (in == In::Awake) Object::Destroy(gameObject());
    }
  };
  struct Case {
    In in;
    Calls calls;
  };
  const Case cases[] = {
      {In::Awake, {"s.Awake", "s.OnEnable", "s.OnDisable", "s.OnDestroy"}},
      {In::OnEnable, {"s.Awake", "s.OnEnable", "s.OnDisable", "s.OnDestroy"}},
      // Destroyed by another object's OnDestroy: taken in the same end of frame.
      {In::OnDestroy,
       {"other.Awake", "other.OnEnable", "s.Awake", "s.OnEnable", "other.OnDisable", "other.OnDestroy", "s.OnDisable",
        "s.OnDestroy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.in));
    g_calls.clear();
    GameObject* other = GameObject::Create("other");
    Probe* otherProbe = nullptr;
    if (c.in == In::OnDestroy) otherProbe = other->AddComponent<Probe>("other");
    GameObject* go = GameObject::Create("self");
    Self* self = go->AddComponent<Self>(c.in);
    Handle<GameObject> h = go;
    if (c.in == In::OnEnable) {
      self->onEnable = [](Probe& p) { Object::Destroy(p.gameObject()); };
      go->SetActive(false);
      g_calls.clear();
      go->SetActive(true);
      g_calls.insert(g_calls.begin(), "s.Awake");  // ran before the switch
    }
    if (c.in == In::OnDestroy) {
      otherProbe->onDestroy = [h](Probe&) { Object::Destroy(h.get()); };
      Object::Destroy(other);
    }
    rt.Frame(0.016);
    std::erase_if(g_calls, [](const std::string& s) { return s.ends_with(".Update") || s.ends_with(".Start"); });
    EXPECT_EQ(g_calls, c.calls);
    EXPECT_FALSE(h);
    if (c.in != In::OnDestroy) Object::Destroy(other);
    rt.Frame(0.016);
  }
}

// Destructions that keep asking for more stop after 64 rounds of one end of frame, with a
// warning; the rest wait for the next frame.
TEST_F(Lifecycle, EndlessDestructionChainsStopAtTheRoundCapWithAWarning) {
  struct Link : Behaviour {
    int* made = nullptr;
    void OnDestroy() override {
      if (*made >= 100) return;
      ++*made;
      GameObject* next = GameObject::Create("link");
      next->AddComponent<Link>()->made = made;
      Object::Destroy(next);
    }
  };
  int made = 0;
  GameObject* first = GameObject::Create("link");
  first->AddComponent<Link>()->made = &made;
  Object::Destroy(first);
  LogCapture log;
  rt.Frame(0.016);
  EXPECT_EQ(made, 64);
  ASSERT_EQ(log.texts(LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(log.Contains("after 64 rounds")) << log.texts().front();
  rt.Frame(0.016);
  EXPECT_EQ(made, 100);  // the chain went on in the next frame and ended within the cap
  EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u);
}

// One frame's phases, seen by a behaviour and a frame service.
TEST_F(Lifecycle, TheFramePhasesRunInOrder) {
  struct Phases : FrameService {
    void DeliverInput() override { g_calls.emplace_back("input"); }
    void FixedStep(float) override { g_calls.emplace_back("physics"); }
    void AfterUpdate() override { g_calls.emplace_back("scheduler"); }
    void EndOfFrame() override { g_calls.emplace_back("end"); }
  };
  struct Hooks : Probe {
    Hooks() : Probe("b") {}
    void FixedUpdate() override { g_calls.emplace_back("b.FixedUpdate"); }
    void LateUpdate() override {
      g_calls.emplace_back("b.LateUpdate");
      Object::Destroy(gameObject());
    }
  };
  rt.Service<Phases>();
  GameObject::Create("b")->AddComponent<Hooks>();
  g_calls.clear();
  rt.Frame(0.02);  // one fixed step
  EXPECT_EQ(g_calls, (Calls{"input", "b.Start", "b.FixedUpdate", "physics", "b.Update", "scheduler", "b.LateUpdate",
                            "b.OnDisable", "b.OnDestroy", "end"}));
}

// A service created by another one's phase call takes part in the same walk when it comes later
// in the order (the first tween made inside a scheduler pass runs in that pass); one that comes
// earlier joins from the next phase on.
TEST_F(Lifecycle, AServiceCreatedDuringAPhaseJoinsItWhenItComesLater) {
  struct Later : FrameService {
    int order() const override { return 10; }
    void AfterUpdate() override { g_calls.emplace_back("later"); }
  };
  struct Earlier : FrameService {
    int order() const override { return -10; }
    void AfterUpdate() override { g_calls.emplace_back("earlier"); }
  };
  struct Maker : FrameService {
    void AfterUpdate() override {
      g_calls.emplace_back("maker");
      Runtime::Current().Service<Later>();
      Runtime::Current().Service<Earlier>();
    }
  };
  rt.Service<Maker>();
  g_calls.clear();
  rt.Frame(0.02);
  EXPECT_EQ(g_calls, (Calls{"maker", "later"}));
  g_calls.clear();
  rt.Frame(0.02);
  EXPECT_EQ(g_calls, (Calls{"earlier", "maker", "later"}));
}

TEST_F(Lifecycle, OrderWithinAPhaseIsActivationOrder) {
  struct Hooks : Probe {
    using Probe::Probe;
    void FixedUpdate() override { g_calls.push_back(label + ".FixedUpdate"); }
    void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
  };
  GameObject* a = GameObject::Create("a");
  a->AddComponent<Hooks>("a");
  GameObject::Create("b")->AddComponent<Hooks>("b");
  GameObject::Create("c")->AddComponent<Hooks>("c");
  rt.Frame(0.02);
  // The first made goes to the end once it is activated again.
  a->SetActive(false);
  a->SetActive(true);
  g_calls.clear();
  rt.Frame(0.02);  // one fixed step
  EXPECT_EQ(g_calls, (Calls{"b.FixedUpdate", "c.FixedUpdate", "a.FixedUpdate", "b.Update", "c.Update", "a.Update",
                            "b.LateUpdate", "c.LateUpdate", "a.LateUpdate"}));
}

TEST(RuntimeAssets, DataAssetsAreDisabledWhenUnloadedInReverseOrderOfLoading) {
  struct Recorded : DataAsset {
    using DataAsset::DataAsset;
    void OnEnable() override { g_calls.push_back(name() + ".OnEnable"); }
    void OnDisable() override { g_calls.push_back(name() + ".OnDisable"); }
  };
  g_calls.clear();
  {
    Runtime rt;
    for (const char* name : {"first", "second", "third"}) rt.AddAsset(std::make_unique<Recorded>(name));
    EXPECT_EQ(g_calls, (Calls{"first.OnEnable", "second.OnEnable", "third.OnEnable"}));
    g_calls.clear();
    rt.UnloadAssets();
    EXPECT_EQ(g_calls, (Calls{"third.OnDisable", "second.OnDisable", "first.OnDisable"}));
    EXPECT_TRUE(rt.assets().empty());
    // A runtime that ends unloads what it still holds the same way.
    rt.AddAsset(std::make_unique<Recorded>("late"));
    rt.AddAsset(std::make_unique<Recorded>("later"));
    g_calls.clear();
  }
  EXPECT_EQ(g_calls, (Calls{"later.OnDisable", "late.OnDisable"}));
}

TEST(RuntimeTeardown, RuntimesDestroyedOutOfTurnLeaveTheNewestCurrent) {
  ASSERT_FALSE(Runtime::HasCurrent());
  auto first = std::make_unique<Runtime>();
  auto second = std::make_unique<Runtime>();
  auto third = std::make_unique<Runtime>();
  second.reset();
  EXPECT_EQ(&Runtime::Current(), third.get());
  third.reset();
  EXPECT_EQ(&Runtime::Current(), first.get());  // not the freed second one
  first.reset();
  EXPECT_FALSE(Runtime::HasCurrent());
}

TEST_F(Lifecycle, DisabledComponentGetsStartWhenFirstEnabled) {
  GameObject* go = GameObject::Create("a");
  Probe* p = go->AddComponent<Probe>("a");
  p->setEnabled(false);
  rt.Frame(0.016);
  EXPECT_EQ(g_calls, (Calls{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  g_calls.clear();
  p->setEnabled(true);
  rt.Frame(0.016);
  EXPECT_EQ(g_calls, (Calls{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(Lifecycle, ComponentLookups) {
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", root->transform());
  GameObject* leaf = GameObject::Create("leaf", mid->transform());
  Probe* leafProbe = leaf->AddComponent<Probe>("leaf");
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(true), leafProbe);
  EXPECT_EQ(rt.FindFirstObjectOfType<Probe>(), nullptr);
  mid->SetActive(true);
  EXPECT_EQ(rt.FindFirstObjectOfType<Probe>(), leafProbe);
  Probe* rootProbe = root->AddComponent<Probe>("root");
  EXPECT_EQ(leaf->GetComponentInParent<Probe>(), leafProbe);
  EXPECT_EQ(mid->GetComponentInParent<Probe>(), rootProbe);
  EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform());
  EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 2u);
}

TEST_F(Lifecycle, PauseAndQuitReachEnabledBehaviours) {
  struct App : Behaviour {
    std::vector<std::string> seen;
    void OnApplicationPause(bool p) override { seen.emplace_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen.emplace_back("quit"); }
  };
  App* app = GameObject::Create("app")->AddComponent<App>();
  rt.SetPaused(true);
  rt.SetPaused(false);
  rt.Quit();
  EXPECT_EQ(app->seen, (Calls{"pause", "resume", "quit"}));
  EXPECT_TRUE(rt.quitRequested());
}

TEST_F(Lifecycle, ClocksAndFixedSteps) {
  struct Fixed : Behaviour {
    int steps = 0;
    float seenStep = 0;
    void FixedUpdate() override {
      ++steps;
      seenStep = Time::deltaTime();
    }
  };
  Fixed* f = GameObject::Create("f")->AddComponent<Fixed>();
  Time::SetTimeScale(0.5f);
  rt.Frame(0.1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  EXPECT_EQ(f->steps, 2);  // 0.05 game seconds hold two steps of 0.02
  EXPECT_FLOAT_EQ(f->seenStep, 0.02f);
  rt.Frame(5.0);  // a long stall counts as the capped step
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 5.1);
  EXPECT_EQ(Time::frameCount(), 2);
}

// The physics step of each fixed step, as a service sees it.
struct StepRecorder : FrameService {
  std::vector<float> steps;
  void FixedStep(float step) override { steps.push_back(step); }
};

// Slow motion shortens the fixed step while game time carries a remainder; a step length
// changed inside FixedUpdate applies from the next step on.
TEST_F(Lifecycle, FixedStepsFollowAChangingStepLength) {
  struct Changer : Behaviour {
    float next = 0;
    void FixedUpdate() override {
      if (next > 0) Time::SetFixedDeltaTime(next);
      next = 0;
    }
  };
  auto& rec = rt.Service<StepRecorder>();
  Changer* changer = GameObject::Create("c")->AddComponent<Changer>();
  rt.Frame(0.05);  // two steps of 0.02, 0.01 left over
  EXPECT_EQ(rec.steps.size(), 2u);
  rec.steps.clear();
  Time::SetTimeScale(0.2f);
  Time::SetFixedDeltaTime(0.004f);
  rt.Frame(0.05);  // 0.01 game seconds more: 0.02 owed, five steps of 0.004
  EXPECT_EQ(rec.steps, std::vector<float>(5, 0.004f));

  rec.steps.clear();
  Time::SetTimeScale(1);
  Time::SetFixedDeltaTime(0.02f);
  changer->next = 0.01f;
  rt.Frame(0.06);
  EXPECT_EQ(rec.steps, (std::vector<float>{0.02f, 0.01f, 0.01f, 0.01f, 0.01f}));
}

TEST_F(Lifecycle, ClockSettingsThatWouldStopOrHangTheFrameAreRefused) {
  LogCapture log;
  struct Case {
    const char* what;
    void (*set)(float);
    float (*get)();
    float value, expected;
    float gameTime;  // after one frame of 0.02 s: the capped real step times the time scale
  };
  const float nan = std::nanf(""), inf = INFINITY;
  const Case cases[] = {
      {"time scale NaN", Time::SetTimeScale, Time::timeScale, nan, 1.0f, 0.02f},
      {"time scale infinite", Time::SetTimeScale, Time::timeScale, inf, 1.0f, 0.02f},
      {"time scale huge", Time::SetTimeScale, Time::timeScale, 1e30f, Time::kMaxTimeScale, 0.02f * Time::kMaxTimeScale},
      {"time scale negative", Time::SetTimeScale, Time::timeScale, -1.0f, 0.0f, 0.0f},
      {"fixed step NaN", Time::SetFixedDeltaTime, Time::fixedDeltaTime, nan, 0.02f, 0.02f},
      {"fixed step zero", Time::SetFixedDeltaTime, Time::fixedDeltaTime, 0.0f, 1e-4f, 0.02f},
      {"largest step NaN", Time::SetMaximumDeltaTime, Time::maximumDeltaTime, nan, 1.0f / 3.0f, 0.02f},
      {"largest step negative", Time::SetMaximumDeltaTime, Time::maximumDeltaTime, -1.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime fresh;
    c.set(c.value);
    EXPECT_EQ(c.get(), c.expected);
    fresh.Frame(0.02);  // the frame ends
    EXPECT_EQ(Time::time(), static_cast<double>(c.gameTime));
    EXPECT_EQ(Time::frameCount(), 1);
  }
  EXPECT_TRUE(log.Contains("Time::SetTimeScale: not a finite number; keeping 1"));
  rt.Frame(0.25);
  rt.Frame(INFINITY);  // an unusable real step counts as none
  EXPECT_EQ(Time::unscaledDeltaTime(), 0.0f);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_EQ(Time::realtimeSinceStartup(), 0.25);
  EXPECT_EQ(Time::time(), static_cast<double>(0.25f));
  EXPECT_EQ(Time::frameCount(), 2);
}

}  // namespace

namespace {

struct Late : FrameService {
  int after = 0;
  void AfterUpdate() override { ++after; }
};
struct Spawner : FrameService {
  void AfterUpdate() override { Runtime::Current().Service<Late>(); }
  int order() const override { return 10; }
};

TEST(RuntimeServices, AServiceMadeDuringAPhaseJoinsFromTheNextPhase) {
  Runtime rt;
  rt.Service<Spawner>();
  rt.Frame(0.016);
  ASSERT_NE(rt.FindService<Late>(), nullptr);
  EXPECT_EQ(rt.FindService<Late>()->after, 0);
  rt.Frame(0.016);
  EXPECT_EQ(rt.FindService<Late>()->after, 1);
}

}  // namespace
