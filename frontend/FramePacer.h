#pragma once
#include <cstdint>

namespace frontend {

// Paces the window's frames to a target rate and measures the real step between them. Wait()
// sleeps (never spins) until the next frame is due and returns the seconds since the previous
// frame began; the runtime caps a long step itself. A frame that came late is not made up
// for: the next one is due a full period after it.
class FramePacer {
 public:
  FramePacer();
  // Frames per second; 0 or less means 60.
  void SetTargetRate(int fps);
  double Wait();
  // The seconds between frames at the target rate.
  double period() const { return _period; }
  // Forget the time spent away (after a pause): the next step is one period.
  void Restart();

 private:
  uint64_t _frequency;
  uint64_t _last;
  double _period = 1.0 / 60.0;
};

}  // namespace frontend
