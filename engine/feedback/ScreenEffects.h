#pragma once
#include <vector>

#include "engine/core/FrameService.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class FeedbackSet;

// What the screen feedbacks of the current runtime add up to, for the frontend: the camera
// offset is the sum of the playing sets' shakes, the flash the strongest playing flash, the
// scale the product of their punches. Feedback sets register while they are enabled.
class ScreenEffects : public FrameService {
 public:
  static ScreenEffects& Current();

  Vector3 cameraOffset() const;
  // Colour and alpha of the strongest flash; clear when none shows.
  Color flash() const;
  float scaleMultiplier() const;
  const std::vector<FeedbackSet*>& sets() const { return _sets; }

  void Register(FeedbackSet* set);
  void Unregister(FeedbackSet* set);

 private:
  std::vector<FeedbackSet*> _sets;
};

}  // namespace engine
