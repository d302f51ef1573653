#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/routines/Scheduler.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"

using namespace engine;

namespace {

TEST(Ease, EndPointsAndMidValues) {
  struct Case {
    Ease ease;
    float t;
    float value;
  };
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},         {Ease::Linear, 0.5f, 0.5f},           {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutSine, 0.75f, 0.8535534f}, {Ease::InBack, 0.5f, -0.0876975f},  // draws back below the start first
      {Ease::InBack, 0.9f, 0.5911720f},     {Ease::OutBack, 0.5f, 1.0876975f},  // passes the end, then settles
      {Ease::OutBack, 0.8f, 1.0464506f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(ApplyEase(c.ease, c.t), c.value, 1e-5f);
  }
  for (Ease e : {Ease::Linear, Ease::InBack, Ease::OutBack, Ease::OutQuad, Ease::InOutSine}) {
    SCOPED_TRACE(std::string(EaseName(e)));
    EXPECT_EQ(ApplyEase(e, 0.0f), 0.0f);
    EXPECT_EQ(ApplyEase(e, 1.0f), 1.0f);
    EXPECT_EQ(ApplyEase(e, -2.0f), 0.0f);
    EXPECT_EQ(ApplyEase(e, 3.0f), 1.0f);
    EXPECT_EQ(EaseFromName(EaseName(e)), e);
  }
  EXPECT_FALSE(EaseFromName("outquad").has_value());  // names are exact
}

TEST(AnimationCurveTest, HermiteSegmentsClampingAndSteps) {
  AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);  // flat tangents: 3s² − 2s³
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(smooth.Evaluate(-1.0f), 0.0f);  // held before the first key
  EXPECT_FLOAT_EQ(smooth.Evaluate(2.0f), 1.0f);   // and after the last

  AnimationCurve line = AnimationCurve::Linear(0, 2, 4, 10);
  EXPECT_FLOAT_EQ(line.Evaluate(1.0f), 4.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(3.0f), 8.0f);

  // Keys given out of order; the out-tangent of the first key shapes the first segment.
  AnimationCurve bump({{2, 0, 0, 0}, {0, 0, 0, 2}, {1, 1, 0, 0}});
  ASSERT_EQ(bump.length(), 3);
  EXPECT_EQ(bump.keys()[1].time, 1.0f);
  EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 0.75f);  // 0.125·2 + 0.5·1
  EXPECT_FLOAT_EQ(bump.Evaluate(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(bump.Evaluate(1.5f), 0.5f);

  AnimationCurve step({{0, 1, 0, INFINITY}, {1, 5, 0, 0}});
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);

  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
  AnimationCurve one({{0.5f, 7, 0, 0}});
  EXPECT_FLOAT_EQ(one.Evaluate(0.0f), 7.0f);
  one.AddKey({0.5f, 3, 0, 0});  // same time: replaced
  EXPECT_EQ(one.length(), 1);
  EXPECT_FLOAT_EQ(one.Evaluate(9.0f), 3.0f);

  // A key without a usable time is left out: it would break the order the search relies on.
  AnimationCurve bad({{0, 0, 0, 0}, {NAN, 9, 0, 0}, {1, 1, 0, 0}, {INFINITY, 9, 0, 0}});
  EXPECT_EQ(bad.length(), 2);
  EXPECT_EQ(bad.AddKey({NAN, 5, 0, 0}), -1);
  EXPECT_FLOAT_EQ(bad.Evaluate(0.5f), 0.5f);
}

TEST(AnimationCurveTest, StockCurvesReadTheirEaseExactly) {
  for (Ease e : {Ease::Linear, Ease::InBack, Ease::OutBack, Ease::OutQuad, Ease::InOutSine}) {
    SCOPED_TRACE(std::string(EaseName(e)));
    AnimationCurve stock = AnimationCurve::Stock(e);
    EXPECT_EQ(stock.stockEase(), e);
    EXPECT_EQ(stock.length(), 0);
    for (float t : {-1.0f, 0.0f, 0.3f, 0.5f, 0.9f, 1.0f, 2.0f}) EXPECT_EQ(stock.Evaluate(t), ApplyEase(e, t)) << t;
  }
  // A key makes it an authored curve of that key alone.
  AnimationCurve edited = AnimationCurve::Stock(Ease::OutQuad);
  edited.AddKey({0, 4, 0, 0});
  EXPECT_FALSE(edited.stockEase().has_value());
  EXPECT_FLOAT_EQ(edited.Evaluate(0.5f), 4.0f);
}

class Tweens : public ::testing::Test {
 protected:
  Runtime rt;
  float value = 0;
  TweenHandle FloatTween(float end, float duration) {
    return Tween::Float([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
  void Frames(int n, double step) {
    for (int i = 0; i < n; ++i) rt.Frame(step);
  }
};

TEST_F(Tweens, DefaultEaseIsOutQuadOnGameTime) {
  FloatTween(10, 1.0f);
  Frames(5, 0.1);
  EXPECT_NEAR(value, 7.5f, 1e-4f);
  Frames(5, 0.1);
  EXPECT_EQ(value, 10.0f);

  // The defaults are library settings.
  TweenRunner::Get().settings().defaultEase = Ease::Linear;
  value = 0;
  FloatTween(10, 1.0f);
  Frames(5, 0.1);
  EXPECT_NEAR(value, 5.0f, 1e-4f);
}

// Frames of 0.1 s of real time at a time scale of 0.2.
TEST_F(Tweens, GameTimeTweensFollowTheTimeScaleIndependentOnesDoNot) {
  Time::SetTimeScale(0.2f);
  struct Case {
    const char* what;
    bool independent;  // per tween, or through the library default
    bool byDefault;
    int frames;  // to complete a 1 s tween
  };
  const Case cases[] = {
      {"game time", false, false, 50},
      {"time-scale independent", true, false, 10},
      {"independent by default", true, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TweenRunner::Get().settings().timeScaleIndependentByDefault = c.byDefault;
    value = 0;
    TweenHandle h = FloatTween(1, 1.0f).SetEase(Ease::Linear);
    if (c.independent && !c.byDefault) h.SetTimeScaleIndependent();
    int n = 0;
    while (h.IsPlaying() && n < 100) {
      rt.Frame(0.1);
      ++n;
    }
    EXPECT_EQ(n, c.frames);
    EXPECT_EQ(value, 1.0f);
  }
}

TEST_F(Tweens, BackAndForthLoops) {
  Transform* t = GameObject::Create("picture")->transform();
  // Two back-and-forth loops of 0.1 s: out to 1.4 and back to 1 in 0.2 s.
  bool completed = false;
  TweenHandle h = Tween::Scale(t, 1.4f, 0.1f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear).OnComplete([&] {
    completed = true;
  });
  std::vector<float> xs;
  for (int i = 0; i < 8; ++i) {
    rt.Frame(0.025);
    xs.push_back(t->localScale().x);
  }
  const float expected[] = {1.1f, 1.2f, 1.3f, 1.4f, 1.3f, 1.2f, 1.1f, 1.0f};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(xs[i], expected[i], 1e-4f) << "frame " << i + 1;
  EXPECT_EQ(t->localScale(), Vector3::one());  // exactly back
  EXPECT_TRUE(completed);
  EXPECT_FALSE(h.IsPlaying());

  // An eased back-and-forth leg is the forward leg played backwards; restart loops jump back.
  float yoyo = 0, restart = 0;
  Tween::Float([&] { return yoyo; }, [&](float v) { yoyo = v; }, 1, 1.0f).SetLoops(2, LoopType::Yoyo);
  Tween::Float([&] { return restart; }, [&](float v) { restart = v; }, 1, 1.0f).SetLoops(3);
  Frames(15, 0.1);  // 1.5 s: half way back / half way through the second loop
  EXPECT_NEAR(yoyo, 0.75f, 1e-4f);
  EXPECT_NEAR(restart, 0.75f, 1e-4f);
  Frames(5, 0.1);
  EXPECT_EQ(yoyo, 0.0f);
  EXPECT_NEAR(restart, 0.0f, 1e-4f);  // the third loop starts over
  Frames(10, 0.1);
  EXPECT_EQ(restart, 1.0f);
}

TEST_F(Tweens, KillStopsWhereItStandsWithoutCompleting) {
  int completions = 0;
  TweenHandle h = FloatTween(10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Frames(3, 0.1);
  h.Kill();
  float stoppedAt = value;
  EXPECT_NEAR(stoppedAt, 3.0f, 1e-4f);
  EXPECT_FALSE(h.IsPlaying());
  Frames(10, 0.1);
  EXPECT_EQ(value, stoppedAt);
  EXPECT_EQ(completions, 0);
  h.Kill();  // again: harmless

  // A completed tween is finished; killing it afterwards changes nothing.
  TweenHandle done = FloatTween(4, 0.2f).OnComplete([&] { ++completions; });
  EXPECT_TRUE(done.IsPlaying());
  Frames(2, 0.1);
  EXPECT_FALSE(done.IsPlaying());
  EXPECT_EQ(completions, 1);
  done.Kill();
  EXPECT_EQ(value, 4.0f);
  EXPECT_FALSE(TweenHandle().IsPlaying());
  TweenHandle().Kill();
  EXPECT_EQ(TweenRunner::Get().playingTweens(), 0u);
}

TEST_F(Tweens, ATweenKilledInsideItsOwnSetterStopsCleanly) {
  TweenHandle h;
  int writes = 0;
  h = Tween::Float([] { return 0.0f; },
                   [&](float) {
                     ++writes;
                     h.Kill();
                   },
                   1, 1.0f)
          .OnComplete([&] { writes += 100; });
  Frames(5, 0.1);
  EXPECT_EQ(writes, 1);
  EXPECT_FALSE(h.IsPlaying());
  EXPECT_EQ(TweenRunner::Get().playingTweens(), 0u);
}

TEST_F(Tweens, LinkedAndTargetTweensDieWithTheirObject) {
  GameObject* prop = GameObject::Create("prop");
  GameObject* other = GameObject::Create("other");
  int writes = 0, completions = 0;
  TweenHandle linked =
      Tween::Float([] { return 0.0f; }, [&](float) { ++writes; }, 1, 1.0f).SetLink(prop).OnComplete([&] {
        ++completions;
      });
  TweenHandle onTarget = Tween::Move(other->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  // A getter/setter tween may target any object, here a component (as canvas tweens do).
  int componentWrites = 0;
  TweenHandle onComponent =
      Tween::Float([] { return 0.0f; }, [&](float) { ++componentWrites; }, 1, 1.0f, prop->AddComponent<Behaviour>());
  rt.Frame(0.1);
  EXPECT_EQ(writes, 1);
  prop->SetActive(false);  // deactivation does not stop a linked tween
  rt.Frame(0.1);
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(componentWrites, 2);
  Object::Destroy(prop);
  Object::Destroy(other);
  EXPECT_TRUE(linked.IsPlaying());   // the objects live until the end of the frame
  rt.Frame(0.1);                     // destroyed at the end of this frame
  EXPECT_FALSE(linked.IsPlaying());  // stopped with them, before the next pass
  EXPECT_FALSE(onTarget.IsPlaying());
  Frames(20, 0.1);
  EXPECT_EQ(writes, 3);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(linked.IsPlaying());
  EXPECT_FALSE(onTarget.IsPlaying());
  EXPECT_FALSE(onComponent.IsPlaying());
  EXPECT_EQ(componentWrites, 3);
  EXPECT_EQ(TweenRunner::Get().playingTweens(), 0u);

  // Linking to, or tweening, an object that is already gone starts nothing that runs.
  LogCapture log;
  EXPECT_FALSE(Tween::Move(nullptr, {}, 1).IsPlaying());
  EXPECT_TRUE(log.Contains("no transform"));
}

// The power meter's endless swing: every sweep starts a new sweep in its completion, from
// where the last one ended, and so ends exactly on its target.
struct Meter {
  Transform* pointer;
  TweenHandle rotate;
  std::vector<float> ends;
  void StartMove(float value) {
    rotate.Kill();  // the completing sweep: already finished, so this does nothing
    rotate = Tween::RotateLocalBy(pointer, {0, value, 0}, 1.6f).SetEase(Ease::Linear).OnComplete([this, value] {
      ends.push_back(pointer->localEulerAngles().y);
      StartMove(-value);
    });
  }
};

TEST_F(Tweens, ACompletionStartingTheNextTweenSwingsForEver) {
  Meter meter{GameObject::Create("pointer")->transform(), {}, {}};
  meter.StartMove(85);
  float lowest = 360, highest = -1;
  for (int i = 0; i < 60 * 33; ++i) {  // 33 s: about 20 sweeps
    rt.Frame(1.0 / 60.0);
    float yaw = meter.pointer->localEulerAngles().y;
    if (yaw > 180) yaw -= 360;  // read in [0, 360)
    lowest = std::min(lowest, yaw);
    highest = std::max(highest, yaw);
    if (i == 47) {
      EXPECT_NEAR(yaw, 85.0f * 48 / 96, 1e-3f);  // linear: half way at 0.8 s
    }
  }
  ASSERT_GE(meter.ends.size(), 19u);
  for (size_t i = 0; i < meter.ends.size(); ++i) {
    float end = meter.ends[i] > 180 ? meter.ends[i] - 360 : meter.ends[i];
    EXPECT_NEAR(end, i % 2 == 0 ? 85.0f : 0.0f, 1e-3f) << "sweep " << i;
  }
  EXPECT_GE(lowest, -1e-3f);
  EXPECT_LE(highest, 85.0f + 1e-3f);
  EXPECT_TRUE(meter.rotate.IsPlaying());
  EXPECT_EQ(TweenRunner::Get().playingTweens(), 1u);
}

TEST_F(Tweens, RotationPaths) {
  // A local turn by +270 goes the long way round (direct path); a world rotation to yaw 270
  // takes the shortest way (through -90).
  struct Case {
    const char* what;
    bool local;
    float midYaw;
  };
  const Case cases[] = {{"local, direct path", true, 135.0f}, {"world, shortest path", false, 315.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Transform* t = GameObject::Create("r")->transform();
    if (c.local) {
      Tween::RotateLocalBy(t, {0, 270, 0}, 1.0f).SetEase(Ease::Linear);
    } else {
      Tween::Rotate(t, {0, 270, 0}, 1.0f).SetEase(Ease::Linear);
    }
    Frames(5, 0.1);
    EXPECT_NEAR(t->eulerAngles().y, c.midYaw, 1e-2f);
    Frames(5, 0.1);
    EXPECT_NEAR(t->eulerAngles().y, 270.0f, 1e-3f);
  }

  // A world rotation under a turned parent ends on the world angles asked for.
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->setEulerAngles({0, 40, 0});
  Transform* flag = GameObject::Create("flag", parent->transform())->transform();
  Tween::Rotate(flag, {0, 90, 0}, 1.0f);
  Frames(10, 0.1);
  EXPECT_NEAR(flag->eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_NEAR(flag->localEulerAngles().y, 50.0f, 1e-3f);
}

TEST_F(Tweens, PositionsRelativeEndsAndDelays) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->setPosition({10, 0, 0});
  Transform* a = GameObject::Create("a", parent->transform())->transform();
  Transform* b = GameObject::Create("b", parent->transform())->transform();
  Tween::Move(a, {0, 5, 0}, 0.5f);       // world
  Tween::MoveLocal(b, {0, 5, 0}, 0.5f);  // local
  Frames(5, 0.1);
  EXPECT_EQ(a->position(), Vector3(0, 5, 0));
  EXPECT_EQ(b->position(), Vector3(10, 5, 0));

  // A relative end is an offset from the start value, read when the delay is over.
  Transform* balloon = GameObject::Create("balloon")->transform();
  TweenHandle fly = Tween::Move(balloon, {0, 50, 0}, 1.0f).SetRelative().SetDelay(0.5f).SetEase(Ease::Linear);
  Frames(3, 0.1);
  EXPECT_EQ(balloon->position(), Vector3::zero());
  balloon->setPosition({1, 2, 3});  // moved during the delay
  Frames(2, 0.1);                   // 0.5 s: starts here
  EXPECT_LT(Vector3::Distance(balloon->position(), {1, 2, 3}), 1e-4f);
  Frames(5, 0.1);
  EXPECT_NEAR(balloon->position().y, 27.0f, 1e-3f);
  EXPECT_TRUE(fly.IsPlaying());
  Frames(5, 0.1);
  EXPECT_EQ(balloon->position(), Vector3(1, 52, 3));
  EXPECT_FALSE(fly.IsPlaying());

  // Per-axis scale, and a vector through getter and setter.
  Tween::Scale(balloon, Vector3(2, 3, 4), 0.2f);
  Vector3 anchored{};
  Tween::Vector([&] { return anchored; }, [&](Vector3 v) { anchored = v; }, {-135, 0, 0}, 0.2f);
  Frames(2, 0.1);
  EXPECT_EQ(balloon->localScale(), Vector3(2, 3, 4));
  EXPECT_EQ(anchored, Vector3(-135, 0, 0));
}

TEST_F(Tweens, CurveEaseShapesEachLegOfABob) {
  Transform* t = GameObject::Create("bob")->transform();
  AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 1, 1);
  // Up 1.5 over 1 s and back in 1 s, each leg shaped by the curve.
  Tween::Float([t] { return t->position().y; },
               [t](float y) {
                 Vector3 p = t->position();
                 t->setPosition({p.x, y, p.z});
               },
               1.5f, 1.0f, t)
      .SetRelative()
      .SetEase(curve)
      .SetLoops(2, LoopType::Yoyo);
  struct Sample {
    int frames;
    float y;
  };
  const Sample samples[] = {{4, 1.5f * 0.352f}, {5, 0.75f}, {10, 1.5f}, {16, 1.5f * 0.352f}, {20, 0.0f}};
  int done = 0;
  for (const Sample& s : samples) {
    Frames(s.frames - done, 0.1);
    done = s.frames;
    EXPECT_NEAR(t->position().y, s.y, 1e-4f) << "after " << s.frames << " frames";
  }
  EXPECT_EQ(TweenRunner::Get().playingTweens(), 0u);
}

// A finished tween's slot keeps its curve's storage for the next curve, never the curve: a
// tween made in it later eases by what it is given.
TEST_F(Tweens, AReusedSlotForgetsTheCurveOfTheTweenBefore) {
  FloatTween(10, 0.2f).SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1));
  Frames(3, 0.1);
  ASSERT_EQ(TweenRunner::Get().playingTweens(), 0u);
  LogCapture capture;
  value = 0;
  FloatTween(10, 1.0f).SetEase(Ease::Curve);
  EXPECT_TRUE(capture.Contains("Ease::Curve needs a curve"));
  Frames(5, 0.1);
  EXPECT_NEAR(value, 7.5f, 1e-4f);  // out-quad, the ease it had
  Frames(6, 0.1);
  ASSERT_EQ(TweenRunner::Get().playingTweens(), 0u);
  value = 0;
  FloatTween(10, 1.0f).SetEase(AnimationCurve::Linear(0, 0, 1, 1));
  Frames(5, 0.1);
  EXPECT_NEAR(value, 5.0f, 1e-4f);
}

TEST_F(Tweens, AStockCurveEasesLikeItsEase) {
  float byCurve = 0, byEase = 0;
  Tween::Float([&] { return byCurve; }, [&](float x) { byCurve = x; }, 10, 1)
      .SetEase(AnimationCurve::Stock(Ease::InBack));
  Tween::Float([&] { return byEase; }, [&](float x) { byEase = x; }, 10, 1).SetEase(Ease::InBack);
  float lowest = 0;
  for (int i = 0; i < 12; ++i) {
    Frames(1, 0.1);
    EXPECT_EQ(byCurve, byEase) << "frame " << i;
    lowest = std::min(lowest, byCurve);
  }
  EXPECT_LT(lowest, 0.0f);  // the in-back dip: the ease really is in use
  EXPECT_EQ(byCurve, 10.0f);
}

TEST_F(Tweens, DelayedCallsOnGameOrRealTime) {
  Time::SetTimeScale(0.2f);
  int game = 0, real = 0, killed = 0;
  TweenHandle g = Tween::DelayedCall(1.0f, [&] { ++game; });
  TweenHandle r = Tween::DelayedCall(1.0f, [&] { ++real; }).SetTimeScaleIndependent();
  TweenHandle k = Tween::DelayedCall(1.0f, [&] { ++killed; }).SetTimeScaleIndependent();
  Frames(5, 0.1);
  EXPECT_TRUE(r.IsPlaying());  // waiting counts as playing
  k.Kill();
  Frames(5, 0.1);
  EXPECT_EQ(real, 1);
  EXPECT_FALSE(r.IsPlaying());
  EXPECT_EQ(game, 0);
  EXPECT_TRUE(g.IsPlaying());
  Frames(40, 0.1);
  EXPECT_EQ(game, 1);
  EXPECT_EQ(killed, 0);
}

TEST_F(Tweens, RunAfterTheSchedulerInTheSameFrame) {
  EXPECT_LT(Scheduler::Get().order(), TweenRunner::Get().order());
  std::vector<std::string> log;
  Tween::Float([] { return 0.0f; }, [&](float) { log.emplace_back("tween"); }, 1, 1.0f);
  Scheduler::Get().Delay(0, [&] { log.emplace_back("call"); });
  rt.Frame(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"call", "tween"}));
}

TEST_F(Tweens, FailingCallbacksAndLateSettingsAreReported) {
  LogCapture capture;
  int writes = 0;
  TweenHandle failing = Tween::Float([] { return 0.0f; }, [](float) { throw std::runtime_error("no canvas"); }, 1, 1);
  TweenHandle healthy = FloatTween(1, 1.0f).SetEase(Ease::Linear);
  Tween::DelayedCall(0, [] { throw std::runtime_error("bad call"); });
  Tween::DelayedCall(0, [&] { ++writes; });
  rt.Frame(0.1);
  EXPECT_TRUE(capture.Contains("Tween setter stopped by an exception: no canvas"));
  EXPECT_TRUE(capture.Contains("Tween delayed call stopped by an exception: bad call"));
  EXPECT_FALSE(failing.IsPlaying());
  EXPECT_EQ(writes, 1);
  EXPECT_NEAR(value, 0.1f, 1e-5f);

  healthy.SetDelay(5);  // started already: ignored
  EXPECT_TRUE(capture.Contains("already started"));
  rt.Frame(0.1);
  EXPECT_NEAR(value, 0.2f, 1e-5f);
}

TEST_F(Tweens, BadDurationsAreReportedAndComplete) {
  LogCapture capture;
  int completions = 0;
  FloatTween(3, std::nanf("")).OnComplete([&] { ++completions; });
  EXPECT_TRUE(capture.Contains("duration must be zero or more"));
  rt.Frame(0.016);
  EXPECT_EQ(value, 3.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(Tween::Float(
                  nullptr, [](float) {}, 1, 1)
                  .empty());
}

}  // namespace
