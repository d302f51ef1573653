/*
 * Lets a small copyable handle act on a tween that the runner owns. The handle holds only numbers:
 * the owner finds the runner, then slot and generation together find the tween, and this is
 * repeated on each call, so no pointer is kept that could outlive it. If either lookup fails, the
 * call has no effect on any tween. Setters return the same handle whether or not they changed
 * something, which keeps chains working.
 */
#include "engine/tween/TweenHandle.h"

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/PlatformLog.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Ease.h"
#include "engine/routines/InlineFunction.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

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
// The shared path of the setters: f runs only if the tween is still found. It runs before
// Configure returns, so the lambdas may capture their arguments by reference.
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
    // Ease::Curve alone is accepted if an earlier SetEase(curve) left a curve in the slot; picking
    // another ease does not clear it.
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
    // Any negative count means endless and zero counts as one pass: -3 is stored as -1, 0 as 1,
    // and 4 stays 4.
    s.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    s.loopType = type;
  });
}

namespace {
// True while the setting may still change; otherwise it warns, naming `what`, and the caller
// leaves the slot alone.
bool NotStarted(const TweenRunner::Slot& s, const char* what) {
  if (s.started) PlatformLog::Warning(std::string(what) + ": the tween has already started; ignored");
  return !s.started;
}
}  // namespace

TweenHandle TweenHandle::SetDelay(float seconds) const {
  return Configure(*this, _owner, _slot, _generation, [&](TweenRunner::Slot& s) {
    if (NotStarted(s, "Tween::SetDelay")) s.delay = TweenRunner::CheckedDuration(seconds, "Tween::SetDelay");
  });
}

TweenHandle TweenHandle::OnComplete(InlineFunction<void()> fn) const {
  // A second call replaces the earlier callback; callbacks do not add up.
  return Configure(*this, _owner, _slot, _generation, [&](TweenRunner::Slot& s) { s.onComplete = std::move(fn); });
}

TweenHandle TweenHandle::SetLink(const Object* object) const {
  if (object && !IsAlive(object)) {
    // Waiting for the destruction of an object already gone would make no sense, so the tween ends
    // now. The returned handle is not emptied, but it no longer plays.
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

}  // namespace engine
