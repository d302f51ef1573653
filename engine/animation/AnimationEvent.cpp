#include "engine/animation/AnimationEvent.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/data/ContentChecks.h"

namespace engine {

std::vector<AnimationEventMethods::Entry>& AnimationEventMethods::Entries() {
  static std::vector<Entry> entries;
  return entries;
}

void AnimationEventMethods::Register(std::string_view functionName, Accepts accepts, Invoke invoke) {
  Entries().push_back({std::string(functionName), accepts, invoke});
}

bool AnimationEventMethods::IsKnown(std::string_view functionName) {
  for (const Entry& e : Entries())
    if (e.name == functionName) return true;
  return false;
}

int AnimationEventMethods::Send(GameObject& target, std::string_view functionName) {
  int called = 0;
  // By index and over the count at the start: a call may add components (the vector moves).
  size_t count = target.components().size();
  for (size_t i = 0; i < count && i < target.components().size(); ++i) {
    Component* c = target.components()[i].get();
    for (const Entry& e : Entries()) {
      if (e.name != functionName || !e.accepts(*c)) continue;
      e.invoke(*c);
      ++called;
      break;  // one call per component, even when a base and its derived type both offer it
    }
  }
  return called;
}

namespace {

void Call(GameObject& target, const AnimatorState& state, const std::string& functionName, const char* what) {
  if (functionName.empty()) return;
  if (AnimationEventMethods::Send(target, functionName) == 0)
    PlatformLog::Error("Animation " + std::string(what) + " '" + functionName + "' of state '" + state.name +
                       "' (clip '" + (state.clip ? state.clip->name() : std::string()) + "') on '" + target.name() +
                       "' has no receiver");
}

// Fires the clip events and the end of one pass [passStart, passStart + len] of the clip for
// play times in (from, to] (or [from, to] with includeFrom).
void FirePass(GameObject& target, const AnimatorState& state, double passStart, double len, double from, double to,
              bool includeFrom) {
  auto reached = [&](double t) { return (t > from || (includeFrom && t == from)) && t <= to; };
  for (const AnimationEvent& e : state.clip->events())
    if (e.time >= 0 && e.time <= len && reached(passStart + e.time)) Call(target, state, e.functionName, "event");
  if (len > 0 && reached(passStart + len)) Call(target, state, state.onEnd, "end event");
}

}  // namespace

void FireAnimationEvents(GameObject& target, const AnimatorState& state, float from, float to, bool includeFrom) {
  const AnimationClip* clip = state.clip;
  if (!clip || (clip->events().empty() && state.onEnd.empty())) return;
  double speed = std::fabs(state.speed);
  double len = clip->length();
  double u0 = from * speed, u1 = to * speed;  // clip time, not wrapped
  if (!(u1 >= u0)) return;
  if (!clip->isLooping() || len <= 0) {
    if (u0 > len || (u0 == len && !includeFrom)) return;  // already played out
    FirePass(target, state, 0, len, u0, std::min(u1, len), includeFrom);
    return;
  }
  double first = std::floor(u0 / len);
  double last = std::floor(u1 / len);
  if (last - first >= kMaxPassesPerStep) first = last - (kMaxPassesPerStep - 1);
  for (double k = first; k <= last; ++k) FirePass(target, state, k * len, len, u0, u1, includeFrom);
}

}  // namespace engine

// Every event a clip or a state names must have a receiver type, at a time within the clip.
ENGINE_REGISTER_TYPE_CHECK(engine::AnimationClip, [](engine::AnimationClip& clip, engine::ContentCheckContext& ctx) {
  for (const engine::AnimationEvent& e : clip.events()) {
    if (!engine::AnimationEventMethods::IsKnown(e.functionName))
      ctx.Fault(&clip, "event '" + e.functionName + "' names no method that animations can call");
    if (!(e.time >= 0 && e.time <= clip.length()))
      ctx.Fault(&clip, "event '" + e.functionName + "' at " + std::to_string(e.time) +
                           " s lies outside the clip (0 to " + std::to_string(clip.length()) + " s)");
  }
})
ENGINE_REGISTER_TYPE_CHECK(engine::AnimatorController, [](engine::AnimatorController& c,
                                                          engine::ContentCheckContext& ctx) {
  for (const engine::AnimatorState& s : c.states())
    if (!s.onEnd.empty() && !engine::AnimationEventMethods::IsKnown(s.onEnd))
      ctx.Fault(&c, "state '" + s.name + "': onEnd '" + s.onEnd + "' names no method that animations can call");
})
