/*
 * Builds a ladder of drawing levels and moves along it one step at a time from measured frame
 * intervals.
 */
#include "frontend/RenderScale.h"

#include <algorithm>

namespace frontend {

RenderScale::RenderScale(float deviceRatio) {
  const float cap = std::clamp(deviceRatio, 0.5f, kMaxRatio);
  const float floor = std::min(1.0f, cap);
  _levels[_count++] = {cap, true};
  // A ratio of 2 gives 2, 1.7, 1.445, about 1.23 and 1.04, then 1; a ratio of 1 or less stops
  // after one entry.
  for (float r = cap; _count < kMaxLevels; r *= kStep) {
    _levels[_count++] = {std::max(r, floor), false};
    if (r <= floor) break;
  }
  _level = 1;
}

bool RenderScale::Record(double interval, double period) {
  _intervals[_recorded++] = interval;
  if (_recorded < kWindow) return false;
  _recorded = 0;
  std::nth_element(_intervals.begin(), _intervals.begin() + kWindow / 2, _intervals.end());
  const double median = _intervals[kWindow / 2];
  const bool justSteppedUp = _steppedUp;
  _steppedUp = false;

  if (median > kSlow * period && _level + 1 < _count) {
    // Only a slowdown in the window right after a step up doubles the wait, which never shrinks
    // again.
    if (justSteppedUp) _waitUp *= 2;  // that step up did not hold
    ++_level;
    _windowsWithRoom = 0;
    return true;
  }
  if (median < kFast * period && _level > 0) {
    if (++_windowsWithRoom < _waitUp) return false;
    --_level;
    _steppedUp = true;
    _windowsWithRoom = 0;
    return true;
  }
  _windowsWithRoom = 0;
  return false;
}

}  // namespace frontend
