#pragma once
#include <string>

#include "engine/math/Vector3.h"
#include "game/Scripts/Utils/FloatingFeedback.h"

namespace engine {
class Transform;
}

namespace ov_thudder::Scripts::Utils {

// The floating remark text, on its template: PlayFeedback shows the text as it is and
// follows the target (see FloatingFeedback).
class TextFeedback : public FloatingFeedback {
 public:
  void PlayFeedback(const std::string& text, float followDuration, engine::Transform* target, engine::Vector3 offset) {
    Show(text, followDuration, target, offset);
  }
};

}  // namespace ov_thudder::Scripts::Utils
