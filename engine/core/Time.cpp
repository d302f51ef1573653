#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {

static TimeState& T() { return Runtime::Current().time(); }

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { T().fixedDeltaTime = seconds < 1e-4f ? 1e-4f : seconds; }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
double Time::time() { return T().time; }
double Time::unscaledTime() { return T().unscaledTime; }
double Time::realtimeSinceStartup() { return T().realtime; }
int64_t Time::frameCount() { return T().frameCount; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { T().maximumDeltaTime = seconds; }
int Time::targetFrameRate() { return T().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }
bool Time::inFixedStep() { return T().inFixedStep; }

}  // namespace engine
