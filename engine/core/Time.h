#pragma once
#include <cstdint>

namespace engine {

// The frame clocks of the current runtime. Game time follows the time scale; unscaled and
// real time ignore it. Inside FixedUpdate and the physics step, deltaTime() reads the fixed step.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  // At least 0.0001 s.
  static void SetFixedDeltaTime(float seconds);
  static float timeScale();
  // Clamped to [0, kMaxTimeScale]: a larger scale would make one frame run an unbounded
  // number of fixed steps.
  static void SetTimeScale(float scale);
  static constexpr float kMaxTimeScale = 100.0f;
  // Game seconds since start (sum of game steps).
  static double time();
  // Unscaled seconds since start (sum of capped real steps).
  static double unscaledTime();
  // Real seconds since start, uncapped.
  static double realtimeSinceStartup();
  static int64_t frameCount();
  // Largest real step one frame accepts; longer pauses count as this much.
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static bool inFixedStep();
};

// The state behind Time, owned by the runtime.
struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;
  double time = 0;
  double unscaledTime = 0;
  double realtime = 0;
  double fixedAccumulator = 0;
  int64_t frameCount = 0;
  int targetFrameRate = -1;
  bool inFixedStep = false;
};

}  // namespace engine
