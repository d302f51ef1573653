/*
 * Reads and writes the clock settings held by the current runtime, looked up on every call, so no
 * time is stored here. Setters pass a float through Finite first and then bring it into range
 * before storing it; nothing here advances the clocks.
 */
#include "engine/core/Time.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/PlatformLog.h"
#include "engine/core/Runtime.h"

namespace engine {

static TimeState& T() { return Runtime::Current().time(); }

// A setting that is not a finite number is refused (the clocks would stop or a frame would
// never end); the present value stays.
static bool Finite(float value, const char* what, float kept) {
  // Must come before the range limits: every comparison with NaN is false, so NaN would pass
  // through them and be stored.
  if (std::isfinite(value)) return true;
  PlatformLog::Warning(std::string(what) + ": not a finite number; keeping " + std::to_string(kept));
  return false;
}

// Code shared by frame and fixed updates thus gets the step it is running in.
float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
  if (Finite(seconds, "Time::SetFixedDeltaTime", T().fixedDeltaTime))
    T().fixedDeltaTime = seconds < 1e-4f ? 1e-4f : seconds;
}
float Time::timeScale() { return T().timeScale; }
// A scale of -1 is stored as 0 and 250 as 100.
void Time::SetTimeScale(float scale) {
  if (Finite(scale, "Time::SetTimeScale", T().timeScale))
    T().timeScale = scale < 0 ? 0 : (scale > kMaxTimeScale ? kMaxTimeScale : scale);
}
double Time::time() { return T().time; }
double Time::unscaledTime() { return T().unscaledTime; }
double Time::realtimeSinceStartup() { return T().realtime; }
int64_t Time::frameCount() { return T().frameCount; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) {
  if (Finite(seconds, "Time::SetMaximumDeltaTime", T().maximumDeltaTime))
    T().maximumDeltaTime = seconds < 0 ? 0 : seconds;
}
int Time::targetFrameRate() { return T().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }
bool Time::inFixedStep() { return T().inFixedStep; }

}  // namespace engine
