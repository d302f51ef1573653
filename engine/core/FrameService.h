#pragma once

namespace engine {

// A piece of the platform that takes part in the frame (input, physics, scheduler, tweens).
// Services are created by Runtime::Service<T>() and live as long as the runtime; within a
// phase they run by ascending order().
class FrameService {
 public:
  virtual ~FrameService() = default;
  virtual int order() const { return 0; }
  // Phase 2: queued input is delivered.
  virtual void DeliverInput() {}
  // Phase 4, after FixedUpdate: one step of `step` game seconds (physics and its reports).
  virtual void FixedStep(float /*step*/) {}
  // Phase 5, after Update and before LateUpdate (scheduler segments, then tweens).
  virtual void AfterUpdate() {}
  // Phase 6, after the deferred destructions.
  virtual void EndOfFrame() {}
};

}  // namespace engine
