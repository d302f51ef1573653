#pragma once
#include <array>
#include <cstddef>

namespace frontend {

// How finely the browser build draws: pixels per CSS pixel of the page's drawing buffer, and
// whether frames are multisampled. Phones report pixel ratios of 3 and more, at which a
// software or weak renderer cannot hold the frame, so the ratio is capped (kMaxRatio) and
// then follows the frame rate.
//
// It starts at the device's ratio (capped) without multisampling. After every kWindow frames
// it takes the median interval between frames: above kSlow × the target period it steps one
// level down (multisampling off first, then the ratio by kStep at a time, no lower than one
// pixel per CSS pixel or the device's own ratio when that is less); below kFast × the period
// it steps one level up (the ratio back to its cap, then multisampling on). A step up that had
// to be taken back waits twice as long as before until it is tried again, so a frame rate on
// the edge does not make the picture pump.
class RenderScale {
 public:
  static constexpr float kMaxRatio = 2.0f;
  static constexpr float kStep = 0.85f;
  static constexpr size_t kWindow = 30;
  static constexpr double kSlow = 1.3;
  static constexpr double kFast = 1.15;

  explicit RenderScale(float deviceRatio);

  // One frame's interval (seconds) against the target period; true when the level changed.
  bool Record(double interval, double period);

  float ratio() const { return _levels[_level].ratio; }
  bool multisample() const { return _levels[_level].multisample; }

 private:
  struct Level {
    float ratio = 1;
    bool multisample = false;
  };
  static constexpr size_t kMaxLevels = 16;

  std::array<Level, kMaxLevels> _levels{};  // from the finest (0) to the coarsest
  size_t _count = 0;
  size_t _level = 0;
  std::array<double, kWindow> _intervals{};
  size_t _recorded = 0;
  // A step up is tried after this many windows at a level with room.
  size_t _waitUp = 1;
  size_t _windowsWithRoom = 0;
  bool _steppedUp = false;  // the last change was a step up
};

}  // namespace frontend
