#include "engine/tween/TweenRunner.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Ease.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/routines/InlineFunction.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

namespace {
// Starts at 1 because 0 is the owner in an empty handle, which Find rejects.
uint32_t g_nextSerial = 1;
constexpr double kClockSlack = 1e-5;  // absorbs float rounding of frame steps

float Interp(float a, float b, float e) { return e == 1.0f ? b : (e == 0.0f ? a : a + (b - a) * e); }
Vector3 Interp(Vector3 a, Vector3 b, float e) {
  return {Interp(a.x, b.x, e), Interp(a.y, b.y, e), Interp(a.z, b.z, e)};
}

// Getter/setter tweens may target any object; only the transform kinds read their target,
// and theirs is always a transform.
Transform* TransformOf(ObjectId id) { return static_cast<Transform*>(Object::Find(id)); }

// Runs a callback of game code; an exception is logged and reported as false, so that one
// failing tween cannot leave the runner half way through a pass.
template <class F>
bool Guarded(const char* what, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    PlatformLog::Error(std::string("Tween ") + what + " stopped by an exception: " + e.what());
  } catch (...) {
    PlatformLog::Error(std::string("Tween ") + what + " stopped by an exception");
  }
  return false;
}
}  // namespace

float TweenRunner::CheckedDuration(float seconds, const char* what) {
  if (std::isnan(seconds) || seconds < 0) {
    PlatformLog::Warning(std::string(what) + ": the duration must be zero or more seconds; using 0");
    return 0;
  }
  return seconds;
}

TweenRunner& TweenRunner::Get() { return Runtime::Current().Service<TweenRunner>(); }

TweenRunner::TweenRunner() : _serial(g_nextSerial++) {}

// A zero serial matches no handle, so Find returns null if it still reaches this runner while its
// members are being destroyed.
TweenRunner::~TweenRunner() { _serial = 0; }

// Resolves a handle's owner through the current runtime. The serial comparison keeps a handle made
// by an earlier runner from reaching a slot of the present one.
TweenRunner* TweenRunner::Find(uint32_t serial) {
  if (serial == 0 || !Runtime::HasCurrent()) return nullptr;
  TweenRunner* t = Runtime::Current().FindService<TweenRunner>();
  return t && t->_serial == serial ? t : nullptr;
}

TweenHandle TweenRunner::Create(Kind kind, float duration, const Object* target, Slot*& out) {
  out = nullptr;
  if (target && !IsAlive(target)) return {};
  const uint32_t i = _slots.Acquire();
  Slot& s = _slots[i];
  ENGINE_ASSERT(!s.setFloat && !s.setVector && !s.getFloat && !s.getVector && !s.action && !s.onComplete,
                "tween runner: a freed slot still holds its callables");
  s.started = false;
  s.executing = false;
  s.killPending = false;
  s.kind = kind;
  s.ease = _settings.defaultEase;
  s.loopType = LoopType::Restart;
  s.relative = false;
  s.independent = _settings.timeScaleIndependentByDefault;
  s.loops = 1;
  s.duration = duration;
  s.delay = 0;
  s.createdGame = Time::time();
  s.createdReal = Time::unscaledTime();
  s.target = target ? target->id() : ObjectId{};
  s.link = {};
  s.from = s.to = {};
  s.qFrom = s.qTo = Quaternion::identity();
  const uint32_t generation = _slots.generation(i);
  _active.push_back({i, generation});
  ++_playing;
  out = &s;
  return TweenHandle(_serial, i, generation);
}

// A tween whose target or linked object was destroyed is dead from that moment; the runner
// releases it at its next pass.
static bool LostItsObject(const TweenRunner::Slot& s) {
  // An id whose generation is 0 counts as no object, so a tween without a target or link is not
  // lost.
  return (s.target.generation != 0 && !Object::Find(s.target)) || (s.link.generation != 0 && !Object::Find(s.link));
}

TweenRunner::Slot* TweenRunner::Lookup(uint32_t slot, uint32_t generation) {
  Slot* s = _slots.Find(slot, generation);
  return s && !s->killPending && !LostItsObject(*s) ? s : nullptr;
}

const TweenRunner::Slot* TweenRunner::Playing(const Entry& e) const {
  const Slot* s = _slots.Find(e.slot, e.generation);
  return s && !s->killPending ? s : nullptr;
}

void TweenRunner::Free(uint32_t i) {
  Slot& s = _slots[i];
  ENGINE_ASSERT(!s.executing, "tween runner: a tween freed inside its own callback");
  ENGINE_ASSERT(_playing > 0, "tween runner: more tweens freed than made");
  // Release what the tween holds; a callable's destructor may start tweens, so the slot reads
  // as stopped meanwhile and only goes back to the free list afterwards.
  s.killPending = true;
  ++_freedInPass;
  --_playing;
  s.curve.Clear();  // the slot's next curve is copied into the same storage
  s.getFloat.Reset();
  s.setFloat.Reset();
  s.getVector.Reset();
  s.setVector.Reset();
  s.action.Reset();
  s.onComplete.Reset();
  _slots.Release(i);
}

void TweenRunner::Kill(uint32_t slot, uint32_t generation) {
  Slot* s = Lookup(slot, generation);
  if (!s) return;
  if (s->executing) {
    // Inside one of its own callbacks: it reads as stopped now and is released once the
    // callback returns.
    s->killPending = true;
    return;
  }
  Free(slot);
}

void TweenRunner::AfterUpdate() {
  const double game = Time::time();
  const double real = Time::unscaledTime();
  const size_t count = _active.size();  // tweens made during the pass start in the next one
  for (size_t k = 0; k < count; ++k) {
    Entry e = _active[k];
    if (Playing(e)) Advance(e.slot, game, real);
  }
  if (_freedInPass == 0) return;  // every tween is still playing
  size_t w = 0;
  for (size_t r = 0; r < _active.size(); ++r) {
    const Entry& e = _active[r];
    if (Playing(e)) _active[w++] = e;
  }
  _active.resize(w);
  _freedInPass = 0;
}

bool TweenRunner::Startup(uint32_t i) {
  Slot& s = _slots[i];
  s.started = true;
  Transform* t =
      s.kind == Kind::Float || s.kind == Kind::Vector || s.kind == Kind::Call ? nullptr : TransformOf(s.target);
  switch (s.kind) {
    case Kind::Float:
      s.executing = true;
      if (!Guarded("getter", [&] { s.from.x = s.getFloat(); })) s.killPending = true;
      s.executing = false;
      if (s.killPending) return false;
      if (s.relative) s.to.x += s.from.x;
      break;
    case Kind::Vector:
      s.executing = true;
      if (!Guarded("getter", [&] { s.from = s.getVector(); })) s.killPending = true;
      s.executing = false;
      if (s.killPending) return false;
      if (s.relative) s.to += s.from;
      break;
    case Kind::Position:
      s.from = t->position();
      if (s.relative) s.to += s.from;
      break;
    case Kind::LocalPosition:
      s.from = t->localPosition();
      if (s.relative) s.to += s.from;
      break;
    case Kind::LocalScale:
      s.from = t->localScale();
      if (s.relative) s.to += s.from;
      break;
    case Kind::LocalEulerAdd:
      s.from = t->localEulerAngles();
      s.to += s.from;  // always relative
      break;
    case Kind::Rotation:
      s.qFrom = t->rotation();
      s.qTo = Quaternion::Euler(s.relative ? t->eulerAngles() + s.to : s.to);
      break;
    case Kind::Call:
      break;
  }
  return true;
}

bool TweenRunner::Apply(uint32_t i, float fraction) {
  Slot& s = _slots[i];
  float e = s.ease == Ease::Curve ? s.curve.Evaluate(fraction) : ApplyEase(s.ease, fraction);
  switch (s.kind) {
    case Kind::Float:
      s.executing = true;
      if (!Guarded("setter", [&] { s.setFloat(Interp(s.from.x, s.to.x, e)); })) s.killPending = true;
      s.executing = false;
      break;
    case Kind::Vector:
      s.executing = true;
      if (!Guarded("setter", [&] { s.setVector(Interp(s.from, s.to, e)); })) s.killPending = true;
      s.executing = false;
      break;
    case Kind::Position:
      TransformOf(s.target)->setPosition(Interp(s.from, s.to, e));
      break;
    case Kind::LocalPosition:
      TransformOf(s.target)->setLocalPosition(Interp(s.from, s.to, e));
      break;
    case Kind::LocalScale:
      TransformOf(s.target)->setLocalScale(Interp(s.from, s.to, e));
      break;
    case Kind::LocalEulerAdd:
      TransformOf(s.target)->setLocalEulerAngles(Interp(s.from, s.to, e));
      break;
    case Kind::Rotation:
      TransformOf(s.target)->setRotation(
          e == 1.0f ? s.qTo : (e == 0.0f ? s.qFrom : Quaternion::SlerpUnclamped(s.qFrom, s.qTo, e)));
      break;
    case Kind::Call:
      break;
  }
  return !s.killPending;
}

void TweenRunner::Advance(uint32_t i, double game, double real) {
  Slot& s = _slots[i];
  // A tween on an object, or linked to one, dies silently with it.
  if (LostItsObject(s)) {
    Free(i);
    return;
  }
  double elapsed = (s.independent ? real - s.createdReal : game - s.createdGame) - s.delay;
  if (!s.started) {
    if (elapsed + kClockSlack < 0) return;  // still in its delay
    if (!Startup(i)) {
      Free(i);
      return;
    }
  }
  if (elapsed < 0) elapsed = 0;
  const double duration = s.duration;
  bool complete = false;
  float fraction;
  if (s.loops > 0 && elapsed + kClockSlack >= duration * s.loops) {
    complete = true;
    fraction = (s.loopType == LoopType::Yoyo && s.loops % 2 == 0) ? 0.0f : 1.0f;
  } else if (duration <= 0) {
    fraction = 1.0f;  // an endless loop of zero length holds the end value
  } else {
    int64_t loop = static_cast<int64_t>(elapsed / duration);
    fraction = static_cast<float>((elapsed - static_cast<double>(loop) * duration) / duration);
    if (fraction >= 1.0f) fraction = 1.0f;
    if (s.loopType == LoopType::Yoyo && (loop & 1)) fraction = 1.0f - fraction;
  }
  if (!Apply(i, fraction)) {
    Free(i);
    return;
  }
  if (!complete) return;
  InlineFunction<void()> action = std::move(s.action);
  InlineFunction<void()> onComplete = std::move(s.onComplete);
  Free(i);  // completed: no longer playing while its callbacks run
  Guarded("delayed call", action);
  Guarded("completion", onComplete);
}

}  // namespace engine
