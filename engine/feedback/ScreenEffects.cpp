/*
 * Combines the current values of the registered feedback sets each time it is asked, caching
 * nothing. Sets are held as plain pointers, so each must unregister before it is destroyed.
 */
#include "engine/feedback/ScreenEffects.h"

#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/feedback/FeedbackSet.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

ScreenEffects& ScreenEffects::Current() { return Runtime::Current().Service<ScreenEffects>(); }

Vector3 ScreenEffects::cameraOffset() const {
  Vector3 sum;
  for (const FeedbackSet* s : _sets) sum += s->cameraOffset();
  return sum;
}

Color ScreenEffects::flash() const {
  Color strongest = Color::clear();
  for (const FeedbackSet* s : _sets) {
    Color c = s->flashColor();
    // Strict, so of equally strong flashes the one registered first wins, and its colour is used
    // unmixed.
    if (c.a > strongest.a) strongest = c;
  }
  return strongest;
}

float ScreenEffects::scaleMultiplier() const {
  float m = 1;
  for (const FeedbackSet* s : _sets) m *= s->scaleMultiplier();
  return m;
}

void ScreenEffects::Register(FeedbackSet* set) {
  // A set listed twice would have its shake and punch counted twice.
  if (std::find(_sets.begin(), _sets.end(), set) == _sets.end()) _sets.push_back(set);
}

void ScreenEffects::Unregister(FeedbackSet* set) { std::erase(_sets, set); }

}  // namespace engine
