#pragma once
#include "engine/math/Vector3.h"
#include "game/Scripts/Utils/FloatingFeedback.h"

namespace engine {
class Transform;
}

namespace ov_thudder::Scripts::Gameplay {

// The floating score text of one scoring hit, on its template. PlayFeedback writes the points
// as a plain decimal number (whole numbers without separator or decimal point), then follows
// the target (see FloatingFeedback).
class RichTextFeedback : public Utils::FloatingFeedback {
 public:
  void PlayFeedback(float score, float followDuration, engine::Transform* target, engine::Vector3 offset);
};

}  // namespace ov_thudder::Scripts::Gameplay
