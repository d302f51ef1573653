#include "engine/tween/TweenRunner.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/PlatformLog.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace {
uint32_t g_nextSerial = 1;
constexpr double kClockSlack = 1e-5;  // absorbs float rounding of frame steps

float CheckedDuration(float seconds, const char* what) {
  if (std::isnan(seconds) || seconds < 0) {
    PlatformLog::Warning(std::string(what) + ": the duration must be zero or more seconds; using 0");
    return 0;
  }
  return seconds;
}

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

// ---- runner ----

TweenRunner& TweenRunner::Get() { return Runtime::Current().Service<TweenRunner>(); }

TweenRunner::TweenRunner() : _serial(g_nextSerial++) {
  _chunks.push_back(std::make_unique<Slot[]>(kChunkSize));
  _slotCount = 1;  // slot 0 is never used
}

TweenRunner::~TweenRunner() { _serial = 0; }

TweenRunner* TweenRunner::Find(uint32_t serial) {
  if (serial == 0 || !Runtime::HasCurrent()) return nullptr;
  TweenRunner* t = Runtime::Current().FindService<TweenRunner>();
  return t && t->_serial == serial ? t : nullptr;
}

TweenHandle TweenRunner::Create(Kind kind, float duration, const Object* target, Slot*& out) {
  out = nullptr;
  if (target && !IsAlive(target)) return {};
  uint32_t i;
  if (!_freeSlots.empty()) {
    i = _freeSlots.back();
    _freeSlots.pop_back();
  } else {
    if (_slotCount == _chunks.size() * kChunkSize) _chunks.push_back(std::make_unique<Slot[]>(kChunkSize));
    i = _slotCount++;
  }
  Slot& s = At(i);
  s.live = true;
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
  _active.push_back({i, s.generation});
  ++_playing;
  out = &s;
  return TweenHandle(_serial, i, s.generation);
}

// A tween whose target or linked object was destroyed is dead from that moment; the runner
// releases it at its next pass.
static bool LostItsObject(const TweenRunner::Slot& s) {
  return (s.target.generation != 0 && !Object::Find(s.target)) || (s.link.generation != 0 && !Object::Find(s.link));
}

TweenRunner::Slot* TweenRunner::Lookup(uint32_t slot, uint32_t generation) {
  if (slot >= _slotCount) return nullptr;
  Slot& s = At(slot);
  return s.live && !s.killPending && s.generation == generation && !LostItsObject(s) ? &s : nullptr;
}

void TweenRunner::Free(uint32_t i) {
  Slot& s = At(i);
  if (!s.live) return;
  s.live = false;
  ++_freedInPass;
  if (++s.generation == 0) s.generation = 1;
  --_playing;
  // Release what the tween holds; a callable's destructor may start tweens, so the slot is
  // already consistent and only goes back to the free list afterwards.
  s.curve = AnimationCurve();
  s.getFloat.Reset();
  s.setFloat.Reset();
  s.getVector.Reset();
  s.setVector.Reset();
  s.action.Reset();
  s.onComplete.Reset();
  _freeSlots.push_back(i);
}

void TweenRunner::Kill(uint32_t slot, uint32_t generation) {
  Slot* s = Lookup(slot, generation);
  if (!s) return;
  if (s->executing) {
    // Inside one of its own callbacks: it reads as stopped now and is released once the
    // callback returns.
    s->killPending = true;
    if (++s->generation == 0) s->generation = 1;
    ++_freedInPass;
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
    const Slot& s = At(e.slot);
    if (s.live && !s.killPending && s.generation == e.generation) Advance(e.slot, game, real);
  }
  if (_freedInPass == 0) return;  // every tween is still playing
  size_t w = 0;
  for (size_t r = 0; r < _active.size(); ++r) {
    const Entry& e = _active[r];
    const Slot& s = At(e.slot);
    if (s.live && !s.killPending && s.generation == e.generation) _active[w++] = e;
  }
  _active.resize(w);
  _freedInPass = 0;
}

bool TweenRunner::Startup(uint32_t i) {
  Slot& s = At(i);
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
  Slot& s = At(i);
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
  Slot& s = At(i);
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

// ---- handle ----

bool TweenHandle::IsPlaying() const {
  if (_generation == 0) return false;
  TweenRunner* r = TweenRunner::Find(_owner);
  return r && r->Lookup(_slot, _generation) != nullptr;
}

void TweenHandle::Kill() const {
  if (_generation == 0) return;
  if (TweenRunner* r = TweenRunner::Find(_owner)) r->Kill(_slot, _generation);
}

namespace {
template <class F>
TweenHandle Configure(const TweenHandle& h, uint32_t owner, uint32_t slot, uint32_t generation, F&& f) {
  if (generation == 0) return h;
  if (TweenRunner* r = TweenRunner::Find(owner))
    if (TweenRunner::Slot* s = r->Lookup(slot, generation)) f(*s);
  return h;
}
}  // namespace

TweenHandle TweenHandle::SetEase(Ease ease) const {
  return Configure(*this, _owner, _slot, _generation, [&](TweenRunner::Slot& s) {
    if (ease == Ease::Curve && s.curve.length() == 0) {
      PlatformLog::Warning("Tween: Ease::Curve needs a curve (SetEase(curve)); keeping the present ease");
      return;
    }
    s.ease = ease;
  });
}

TweenHandle TweenHandle::SetEase(const AnimationCurve& curve) const {
  return Configure(*this, _owner, _slot, _generation, [&](TweenRunner::Slot& s) {
    if (auto stock = curve.stockEase()) {  // read by the ease itself: nothing to copy
      s.ease = *stock;
      return;
    }
    s.curve = curve;
    s.ease = Ease::Curve;
  });
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
  return Configure(*this, _owner, _slot, _generation, [&](TweenRunner::Slot& s) {
    s.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    s.loopType = type;
  });
}

namespace {
bool NotStarted(const TweenRunner::Slot& s, const char* what) {
  if (s.started) PlatformLog::Warning(std::string(what) + ": the tween has already started; ignored");
  return !s.started;
}
}  // namespace

TweenHandle TweenHandle::SetDelay(float seconds) const {
  return Configure(*this, _owner, _slot, _generation, [&](TweenRunner::Slot& s) {
    if (NotStarted(s, "Tween::SetDelay")) s.delay = CheckedDuration(seconds, "Tween::SetDelay");
  });
}

TweenHandle TweenHandle::OnComplete(InlineFunction<void()> fn) const {
  return Configure(*this, _owner, _slot, _generation, [&](TweenRunner::Slot& s) { s.onComplete = std::move(fn); });
}

TweenHandle TweenHandle::SetLink(const Object* object) const {
  if (object && !IsAlive(object)) {
    Kill();  // linked to an object that is already gone
    return *this;
  }
  return Configure(*this, _owner, _slot, _generation,
                   [&](TweenRunner::Slot& s) { s.link = object ? object->id() : ObjectId{}; });
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
  return Configure(*this, _owner, _slot, _generation, [&](TweenRunner::Slot& s) {
    if (NotStarted(s, "Tween::SetRelative")) s.relative = relative;
  });
}

TweenHandle TweenHandle::SetTimeScaleIndependent(bool independent) const {
  return Configure(*this, _owner, _slot, _generation, [&](TweenRunner::Slot& s) {
    if (NotStarted(s, "Tween::SetTimeScaleIndependent")) s.independent = independent;
  });
}

// ---- tween kinds ----

namespace {
TweenHandle TransformTween(TweenRunner::Kind kind, Transform* t, Vector3 end, float duration, const char* what) {
  if (!IsAlive(t)) {
    PlatformLog::Warning(std::string(what) + ": no transform to tween");
    return {};
  }
  TweenRunner::Slot* s;
  TweenHandle h = TweenRunner::Get().Create(kind, CheckedDuration(duration, what), t, s);
  if (s) s->to = end;
  return h;
}
}  // namespace

TweenHandle Tween::Float(InlineFunction<float()> getter, InlineFunction<void(float)> setter, float end, float duration,
                         const Object* target) {
  if (!getter || !setter) {
    PlatformLog::Warning("Tween::Float: a getter and a setter are needed");
    return {};
  }
  TweenRunner::Slot* s;
  TweenHandle h =
      TweenRunner::Get().Create(TweenRunner::Kind::Float, CheckedDuration(duration, "Tween::Float"), target, s);
  if (s) {
    s->getFloat = std::move(getter);
    s->setFloat = std::move(setter);
    s->to.x = end;
  }
  return h;
}

TweenHandle Tween::Vector(InlineFunction<Vector3()> getter, InlineFunction<void(Vector3)> setter, Vector3 end,
                          float duration, const Object* target) {
  if (!getter || !setter) {
    PlatformLog::Warning("Tween::Vector: a getter and a setter are needed");
    return {};
  }
  TweenRunner::Slot* s;
  TweenHandle h =
      TweenRunner::Get().Create(TweenRunner::Kind::Vector, CheckedDuration(duration, "Tween::Vector"), target, s);
  if (s) {
    s->getVector = std::move(getter);
    s->setVector = std::move(setter);
    s->to = end;
  }
  return h;
}

TweenHandle Tween::Move(Transform* t, Vector3 end, float duration) {
  return TransformTween(TweenRunner::Kind::Position, t, end, duration, "Tween::Move");
}

TweenHandle Tween::MoveLocal(Transform* t, Vector3 end, float duration) {
  return TransformTween(TweenRunner::Kind::LocalPosition, t, end, duration, "Tween::MoveLocal");
}

TweenHandle Tween::RotateLocalBy(Transform* t, Vector3 eulerDelta, float duration) {
  return TransformTween(TweenRunner::Kind::LocalEulerAdd, t, eulerDelta, duration, "Tween::RotateLocalBy");
}

TweenHandle Tween::Rotate(Transform* t, Vector3 eulerAngles, float duration) {
  return TransformTween(TweenRunner::Kind::Rotation, t, eulerAngles, duration, "Tween::Rotate");
}

TweenHandle Tween::Scale(Transform* t, float end, float duration) { return Scale(t, Vector3(end, end, end), duration); }

TweenHandle Tween::Scale(Transform* t, Vector3 end, float duration) {
  return TransformTween(TweenRunner::Kind::LocalScale, t, end, duration, "Tween::Scale");
}

TweenHandle Tween::DelayedCall(float seconds, InlineFunction<void()> fn) {
  TweenRunner::Slot* s;
  TweenHandle h =
      TweenRunner::Get().Create(TweenRunner::Kind::Call, CheckedDuration(seconds, "Tween::DelayedCall"), nullptr, s);
  if (s) {
    s->action = std::move(fn);
    s->ease = Ease::Linear;
  }
  return h;
}

}  // namespace engine
