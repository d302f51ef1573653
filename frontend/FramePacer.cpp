#include "frontend/FramePacer.h"

#include <SDL2/SDL.h>
#include <cstdint>

namespace frontend {

FramePacer::FramePacer() : _frequency(SDL_GetPerformanceFrequency()), _last(SDL_GetPerformanceCounter()) {}

void FramePacer::SetTargetRate(int fps) { _period = 1.0 / (fps > 0 ? fps : 60); }

double FramePacer::Wait() {
  auto elapsed = [&] {
    return static_cast<double>(SDL_GetPerformanceCounter() - _last) / static_cast<double>(_frequency);
  };
#ifndef __EMSCRIPTEN__
  double left = _period - elapsed();
  // Sleep whole milliseconds, leaving the last one to the scheduler's wake-up slack.
  if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
#else
  // The browser calls each frame when the display is ready for it; sleeping would block the
  // page.
  (void)elapsed;
#endif
  uint64_t now = SDL_GetPerformanceCounter();
  double step = static_cast<double>(now - _last) / static_cast<double>(_frequency);
  _last = now;
  return step;
}

void FramePacer::Restart() { _last = SDL_GetPerformanceCounter() - static_cast<uint64_t>(_period * _frequency); }

}  // namespace frontend
