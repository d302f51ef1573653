#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/routines/Scheduler.h"

using namespace engine;

namespace {

// Routines of the tests: plain functions, so that their parameters live in the coroutine frame.
Routine CountPasses(int* passes) {
  for (;;) {
    ++*passes;
    co_await WaitNextFrame();
  }
}

Routine Record(std::vector<std::string>* log, std::string name, int steps) {
  for (int i = 0; i < steps; ++i) {
    log->push_back(name + std::to_string(i));
    co_await WaitNextFrame();
  }
  log->push_back(name + ".end");
}

struct Owner : Behaviour {};

class Routines : public ::testing::Test {
 protected:
  Runtime rt;
  Scheduler& scheduler = Scheduler::Get();
  // Runs frames of `step` real seconds until `done` or `limit` frames; returns the count.
  template <class F>
  int FramesUntil(F done, double step, int limit = 1000) {
    for (int n = 1; n <= limit; ++n) {
      rt.Frame(step);
      if (done()) return n;
    }
    return -1;
  }
};

// Game-time work is stretched by the time scale, real-time work is not. Frames of 0.1 s of
// real time at a time scale of 0.2 advance game time by 0.02 s each.
TEST_F(Routines, PerFrameFollowsTheTimeScaleAndRealtimeIgnoresIt) {
  Time::SetTimeScale(0.2f);
  struct Case {
    const char* what;
    Segment segment;
    bool routine;  // a routine waiting once, or a delayed call
    int frame;     // frame in which the work ends, 1-based
  };
  const Case cases[] = {
      {"delayed call, game time", Segment::PerFrame, false, 50},
      {"delayed call, real time", Segment::Realtime, false, 10},
      {"routine wait, game time", Segment::PerFrame, true, 50},
      {"routine wait, real time", Segment::Realtime, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool done = false;
    if (c.routine) {
      auto waitOnce = [](bool* flag) -> Routine {
        co_await WaitSeconds(1.0f);
        *flag = true;
      };
      scheduler.Run(c.segment, waitOnce(&done), nullptr, FirstStep::Now);  // the wait starts now
    } else if (c.segment == Segment::PerFrame) {
      scheduler.Delay(1.0f, [&] { done = true; });
    } else {
      scheduler.DelayRealtime(1.0f, [&] { done = true; });
    }
    EXPECT_EQ(FramesUntil([&] { return done; }, 0.1), c.frame);
  }
}

TEST_F(Routines, FirstStepAtOnceRunsInsideTheStartingCall) {
  int now = 0, later = 0;
  RoutineHandle h = scheduler.RunPerFrame(CountPasses(&now), nullptr, FirstStep::Now);
  scheduler.RunPerFrame(CountPasses(&later));
  EXPECT_EQ(now, 1);
  EXPECT_EQ(later, 0);
  EXPECT_TRUE(h.IsRunning());
  // Both step once per frame from then on; the one stepped at once is not stepped again in
  // the pass of the frame it was started in.
  rt.Frame(0.016);
  EXPECT_EQ(now, 2);
  EXPECT_EQ(later, 1);

  // Started at once during Update, or from the per-frame pass onto the real-time segment: the
  // pass later in the same frame does not step it a second time.
  struct Starter : Behaviour {
    int* steps = nullptr;
    void Update() override {
      if (Time::frameCount() == 3) Scheduler::Get().RunPerFrame(CountPasses(steps), nullptr, FirstStep::Now);
    }
  };
  int fromUpdate = 0, fromPass = 0;
  GameObject::Create("starter")->AddComponent<Starter>()->steps = &fromUpdate;
  scheduler.Delay(0, [&] { scheduler.RunRealtime(CountPasses(&fromPass), nullptr, FirstStep::Now); });
  rt.Frame(0.016);  // frame 2: the delayed call starts the real-time routine
  EXPECT_EQ(fromPass, 1);
  rt.Frame(0.016);  // frame 3: Update starts the per-frame routine
  EXPECT_EQ(fromUpdate, 1);
  EXPECT_EQ(fromPass, 2);
  rt.Frame(0.016);
  EXPECT_EQ(fromUpdate, 2);

  // A routine that ends within its first step is finished when the call returns.
  auto immediate = []() -> Routine { co_return; };
  EXPECT_FALSE(scheduler.RunPerFrame(immediate(), nullptr, FirstStep::Now).IsRunning());
}

// A slow-segment poll that waits and restarts itself at once after each wait, the way the
// boot sequence polls its systems: every pass runs at a slow tick, passes at least the wait
// apart, and the new pass runs inside the resumption of the old one.
Routine Poll(std::vector<double>* passTimes, int remaining) {
  passTimes->push_back(Time::unscaledTime());
  if (remaining == 0) co_return;
  co_await WaitSeconds(0.1f);
  Scheduler::Get().RunSlow(Poll(passTimes, remaining - 1), nullptr, FirstStep::Now);
}

TEST_F(Routines, SlowSegmentTicksAboutSevenTimesASecond) {
  int ticks = 0;
  scheduler.RunSlow(CountPasses(&ticks));
  for (int i = 0; i < 60; ++i) rt.Frame(1.0 / 60.0);
  EXPECT_GE(ticks, 7);
  EXPECT_LE(ticks, 8);

  std::vector<double> passes;
  scheduler.RunSlow(Poll(&passes, 3), nullptr, FirstStep::Now);
  ASSERT_EQ(passes.size(), 1u);  // the first pass ran inside the call
  for (int i = 0; i < 120 && passes.size() < 4; ++i) rt.Frame(1.0 / 60.0);
  ASSERT_EQ(passes.size(), 4u);
  for (size_t i = 1; i < passes.size(); ++i) {
    EXPECT_GE(passes[i] - passes[i - 1], 0.1 - 1e-6);
    EXPECT_LE(passes[i] - passes[i - 1], 0.1 + 1.0 / 7.0 + 1e-6);
  }
  EXPECT_EQ(scheduler.runningRoutines(), 1u);  // only the counter is left

  // The interval is a setting.
  scheduler.setSlowInterval(0.5f);
  int slowTicks = 0;
  scheduler.RunSlow(CountPasses(&slowTicks));
  for (int i = 0; i < 60; ++i) rt.Frame(1.0 / 60.0);
  EXPECT_GE(slowTicks, 2);
  EXPECT_LE(slowTicks, 3);
  LogCapture log;
  scheduler.setSlowInterval(0);
  EXPECT_EQ(scheduler.slowInterval(), 0.5f);
  EXPECT_TRUE(log.Contains("slow interval"));
}

// Who keeps a routine alive: nobody (untied), an object (tied: only its destruction stops it)
// or a behaviour (StartRoutine: its disabling or destruction stops it for good).
TEST_F(Routines, OwnershipAcrossDeactivationAndDestruction) {
  enum class Own { Untied, TiedToObject, RunByBehaviour };
  enum class Act { DeactivateObject, DisableBehaviour, DestroyObject };
  struct Case {
    Own own;
    Act act;
    bool runsWhileOff;     // still stepping after the act
    bool runsAfterRevive;  // stepping after reactivation / re-enabling (or the object gone)
  };
  const Case cases[] = {
      {Own::Untied, Act::DeactivateObject, true, true},
      {Own::Untied, Act::DestroyObject, true, true},
      {Own::TiedToObject, Act::DeactivateObject, true, true},
      {Own::TiedToObject, Act::DisableBehaviour, true, true},
      {Own::TiedToObject, Act::DestroyObject, false, false},
      {Own::RunByBehaviour, Act::DeactivateObject, false, false},
      {Own::RunByBehaviour, Act::DisableBehaviour, false, false},
      {Own::RunByBehaviour, Act::DestroyObject, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "own " << static_cast<int>(c.own) << ", act " << static_cast<int>(c.act));
    GameObject* go = GameObject::Create("owner");
    Owner* owner = go->AddComponent<Owner>();
    int passes = 0;
    RoutineHandle h;
    if (c.own == Own::Untied) h = scheduler.RunPerFrame(CountPasses(&passes));
    if (c.own == Own::TiedToObject) h = scheduler.RunPerFrame(CountPasses(&passes), go);
    if (c.own == Own::RunByBehaviour) h = StartRoutine(owner, CountPasses(&passes));
    rt.Frame(0.016);
    ASSERT_TRUE(h.IsRunning());

    if (c.act == Act::DeactivateObject) go->SetActive(false);
    if (c.act == Act::DisableBehaviour) owner->setEnabled(false);
    if (c.act == Act::DestroyObject) Object::Destroy(go);
    rt.Frame(0.016);  // destruction happens at the end of this frame
    int before = passes;
    rt.Frame(0.016);
    EXPECT_EQ(passes > before, c.runsWhileOff);
    EXPECT_EQ(h.IsRunning(), c.runsWhileOff);

    if (c.act == Act::DeactivateObject) go->SetActive(true);
    if (c.act == Act::DisableBehaviour) owner->setEnabled(true);
    before = passes;
    rt.Frame(0.016);
    EXPECT_EQ(passes > before, c.runsAfterRevive);
    EXPECT_EQ(h.IsRunning(), c.runsAfterRevive);
    h.Kill();
    if (c.act != Act::DestroyObject) Object::Destroy(go);
    rt.Frame(0.016);
    EXPECT_EQ(scheduler.runningRoutines(), 0u);
  }
}

TEST_F(Routines, BehaviourRoutineStopsAtOnceWhenTheBehaviourIsDisabledAndReenabledInOneFrame) {
  Owner* owner = GameObject::Create("o")->AddComponent<Owner>();
  int passes = 0;
  RoutineHandle h = StartRoutine(owner, CountPasses(&passes));
  EXPECT_EQ(passes, 1);  // a behaviour's routine takes its first step at once
  owner->setEnabled(false);
  owner->setEnabled(true);
  EXPECT_FALSE(h.IsRunning());
  rt.Frame(0.016);
  EXPECT_EQ(passes, 1);

  LogCapture log;
  owner->setEnabled(false);
  EXPECT_TRUE(StartRoutine(owner, CountPasses(&passes)).empty());
  EXPECT_TRUE(log.Contains("not active and enabled"));
  EXPECT_EQ(passes, 1);
}

// A behaviour may start its routines in Awake (before its first OnEnable), as objects that
// begin their work at creation do; deactivating the object ends them.
TEST_F(Routines, ABehaviourStartsRoutinesInAwake) {
  struct Starter : Behaviour {
    int passes = 0;
    RoutineHandle h;
    void Awake() override { h = StartRoutine(this, CountPasses(&passes)); }
  };
  GameObject* g = GameObject::Create("rope");
  auto* s = g->AddComponent<Starter>();
  EXPECT_TRUE(s->h.IsRunning());
  rt.Frame(0.016);
  EXPECT_EQ(s->passes, 2);
  g->SetActive(false);
  EXPECT_FALSE(s->h.IsRunning());
  g->SetActive(true);
  rt.Frame(0.016);
  EXPECT_EQ(s->passes, 2);
}

TEST_F(Routines, DelayedCallsTiedToAnObjectSurviveDeactivationButNotDestruction) {
  GameObject* go = GameObject::Create("tied");
  int tied = 0, untied = 0;
  scheduler.Delay(
      0.05f, [&] { ++tied; }, go);
  scheduler.Delay(0.05f, [&] { ++untied; });
  go->SetActive(false);
  rt.Frame(0.05);
  EXPECT_EQ(tied, 1);
  EXPECT_EQ(untied, 1);

  RoutineHandle h = scheduler.DelayRealtime(
      0.05f, [&] { ++tied; }, go);
  scheduler.DelayRealtime(
      0.05f, [&] { ++untied; }, nullptr);
  Object::Destroy(go);
  EXPECT_TRUE(h.IsRunning());  // the object lives until the end of the frame
  rt.Frame(0.01);
  EXPECT_FALSE(h.IsRunning());  // dropped with its object, before it fell due
  rt.Frame(0.05);
  EXPECT_EQ(tied, 1);
  EXPECT_EQ(untied, 2);
  EXPECT_EQ(scheduler.pendingCalls(), 0u);
}

TEST_F(Routines, HandleStates) {
  RoutineHandle empty;
  EXPECT_FALSE(empty.IsRunning());
  empty.Kill();  // harmless

  int calls = 0;
  RoutineHandle call = scheduler.Delay(0.1f, [&] { ++calls; });
  RoutineHandle killed = scheduler.Delay(0.1f, [&] { calls += 100; });
  EXPECT_TRUE(call.IsRunning());
  killed.Kill();
  EXPECT_FALSE(killed.IsRunning());
  killed.Kill();  // twice: harmless
  rt.Frame(0.05);
  EXPECT_TRUE(call.IsRunning());
  rt.Frame(0.05);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(call.IsRunning());
  call.Kill();  // finished: harmless

  // A slot reused by new work does not answer for an old handle.
  RoutineHandle next = scheduler.Delay(1.0f, [] {});
  EXPECT_TRUE(next.IsRunning());
  EXPECT_FALSE(call.IsRunning());
  call.Kill();
  EXPECT_TRUE(next.IsRunning());

  // Routines: running until they return; killing one releases its frame at once.
  struct Guard {
    int* released;
    ~Guard() { ++*released; }
  };
  int released = 0;
  auto guarded = [](int* r) -> Routine {
    Guard g{r};
    for (;;) co_await WaitNextFrame();
  };
  RoutineHandle r = scheduler.RunPerFrame(guarded(&released));
  rt.Frame(0.016);
  EXPECT_TRUE(r.IsRunning());
  r.Kill();
  EXPECT_FALSE(r.IsRunning());
  EXPECT_EQ(released, 1);

  // Handles of another runtime read as not running.
  RoutineHandle old = scheduler.Delay(5.0f, [] {});
  {
    Runtime other;
    EXPECT_FALSE(old.IsRunning());
    old.Kill();
  }
  EXPECT_TRUE(old.IsRunning());
}

// Calls run in the scheduler's pass of the frame in which they fall due: after Update,
// before LateUpdate, earliest end first.
TEST_F(Routines, DelayedCallsRunInTheFrameTheyFallDueInOrder) {
  std::vector<std::string> log;
  struct Probe : Behaviour {
    std::vector<std::string>* log = nullptr;
    void Update() override { log->emplace_back("Update"); }
    void LateUpdate() override { log->emplace_back("LateUpdate"); }
  };
  GameObject::Create("probe")->AddComponent<Probe>()->log = &log;
  rt.Frame(0.01);
  log.clear();
  scheduler.Delay(0.3f, [&] { log.emplace_back("c"); });
  scheduler.Delay(0.1f, [&] { log.emplace_back("a"); });
  scheduler.Delay(0.1f, [&] { log.emplace_back("b"); });
  rt.Frame(0.05);
  EXPECT_EQ(log, (std::vector<std::string>{"Update", "LateUpdate"}));
  log.clear();
  rt.Frame(0.05);  // 0.1 s: exactly due
  EXPECT_EQ(log, (std::vector<std::string>{"Update", "a", "b", "LateUpdate"}));
  log.clear();
  rt.Frame(0.3);
  EXPECT_EQ(log, (std::vector<std::string>{"Update", "c", "LateUpdate"}));
}

TEST_F(Routines, WorkScheduledDuringAPassWaitsForTheNextPass) {
  int runs = 0;
  // A call that schedules itself again without delay must not spin inside one pass.
  struct Again {
    static void Schedule(int* runs) {
      Scheduler::Get().Delay(0, [runs] {
        ++*runs;
        Schedule(runs);
      });
    }
  };
  Again::Schedule(&runs);
  rt.Frame(0.016);
  EXPECT_EQ(runs, 1);
  rt.Frame(0.016);
  EXPECT_EQ(runs, 2);

  // A call scheduled during a pass does not hold back older calls already due.
  std::vector<int> order;
  scheduler.Delay(0.01f, [&] {
    order.push_back(1);
    scheduler.Delay(0, [&] { order.push_back(3); });
  });
  scheduler.Delay(0.02f, [&] { order.push_back(2); });
  rt.Frame(0.05);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  rt.Frame(0.016);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

Routine Child(std::vector<std::string>* log) {
  log->emplace_back("child0");
  co_await WaitNextFrame();
  log->emplace_back("child1");
}

Routine Parent(std::vector<std::string>* log) {
  log->emplace_back("parent0");
  co_await Child(log);
  log->emplace_back("parent1");
  RoutineHandle other = Scheduler::Get().RunPerFrame(Record(log, "other", 2));
  co_await WaitUntilDone(other);
  log->emplace_back("parent.end");
}

TEST_F(Routines, AwaitingAnotherRoutine) {
  std::vector<std::string> log;
  RoutineHandle h = scheduler.RunPerFrame(Parent(&log), nullptr, FirstStep::Now);
  EXPECT_EQ(log, (std::vector<std::string>{"parent0", "child0"}));
  rt.Frame(0.016);
  // The child's end resumes the parent in the same step; a routine started in a pass steps
  // in the next one.
  EXPECT_EQ(log, (std::vector<std::string>{"parent0", "child0", "child1", "parent1"}));
  for (int i = 0; i < 5; ++i) rt.Frame(0.016);
  EXPECT_EQ(log, (std::vector<std::string>{"parent0", "child0", "child1", "parent1", "other0", "other1", "other.end",
                                           "parent.end"}));
  EXPECT_FALSE(h.IsRunning());
}

Routine Throws() {
  co_await WaitNextFrame();
  throw std::runtime_error("bad data");
}

Routine Catches(bool* caught) {
  try {
    co_await Throws();
  } catch (const std::runtime_error&) {
    *caught = true;
  }
}

TEST_F(Routines, ExceptionsReachTheAwaitingRoutineOrAreLogged) {
  bool caught = false;
  scheduler.RunPerFrame(Catches(&caught));
  LogCapture log;
  RoutineHandle h = scheduler.RunPerFrame(Throws());
  rt.Frame(0.016);
  rt.Frame(0.016);
  EXPECT_TRUE(caught);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(log.Contains("Routine stopped by an exception: bad data"));
  EXPECT_EQ(scheduler.runningRoutines(), 0u);
}

// A routine killed while it runs (by itself, or by a routine it started at once) stops at
// its next wait.
Routine KillsItself(RoutineHandle* self, int* steps) {
  ++*steps;
  self->Kill();
  co_await WaitNextFrame();
  ++*steps;
}

TEST_F(Routines, KillWhileRunning) {
  int steps = 0;
  RoutineHandle self;
  // Started at the next pass, so that the handle is stored before the first step.
  self = scheduler.RunPerFrame(KillsItself(&self, &steps));
  rt.Frame(0.016);
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(self.IsRunning());
  rt.Frame(0.016);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(scheduler.runningRoutines(), 0u);

  // One routine killing another that comes later in the same pass: the victim does not step.
  int victimSteps = 0;
  RoutineHandle victim;
  auto killer = [](RoutineHandle* v) -> Routine {
    co_await WaitNextFrame();
    v->Kill();
  };
  scheduler.RunPerFrame(killer(&victim));
  victim = scheduler.RunPerFrame(CountPasses(&victimSteps));
  rt.Frame(0.016);
  EXPECT_EQ(victimSteps, 1);
  rt.Frame(0.016);
  EXPECT_EQ(victimSteps, 1);
  EXPECT_FALSE(victim.IsRunning());
}

TEST_F(Routines, AFailingDelayedCallIsLoggedAndTheOthersRun) {
  LogCapture log;
  int runs = 0;
  scheduler.Delay(0.01f, [] { throw std::runtime_error("missing asset"); });
  scheduler.Delay(0.02f, [&] { ++runs; });
  scheduler.Delay(0.5f, [&] { ++runs; });  // not due yet: still pending after the failure
  rt.Frame(0.05);
  EXPECT_TRUE(log.Contains("Delayed call stopped by an exception: missing asset"));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(scheduler.pendingCalls(), 1u);
  rt.Frame(0.25);
  rt.Frame(0.25);
  EXPECT_EQ(runs, 2);
}

TEST_F(Routines, BadDelaysAreReportedAndRunAtTheNextPass) {
  LogCapture log;
  int runs = 0;
  scheduler.Delay(std::nanf(""), [&] { ++runs; });
  scheduler.Delay(-3.0f, [&] { ++runs; });
  EXPECT_TRUE(log.Contains("not a number"));
  rt.Frame(0.016);
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(scheduler.RunPerFrame(Routine()).empty());
}

// Runtime teardown releases pending routines and calls.
TEST(RoutinesTeardown, PendingWorkIsReleasedWithTheRuntime) {
  int released = 0;
  struct Guard {
    int* released;
    ~Guard() { ++*released; }
  };
  auto shared = std::make_shared<int>(0);
  {
    Runtime rt;
    auto guarded = [](int* r) -> Routine {
      Guard g{r};
      co_await WaitSeconds(100);
    };
    Scheduler::Get().RunPerFrame(guarded(&released));
    // A callable too big to keep inline lives on the heap until the call is released.
    Scheduler::Get().Delay(100, [shared, big = std::string(200, 'x')] { (void)big; });
    rt.Frame(0.016);
    EXPECT_EQ(released, 0);
    EXPECT_EQ(shared.use_count(), 2);
  }
  EXPECT_EQ(released, 1);
  EXPECT_EQ(shared.use_count(), 1);
}

}  // namespace
