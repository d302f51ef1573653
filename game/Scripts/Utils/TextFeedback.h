#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
class WorldText;
}  // namespace engine

namespace ov_thudder::Scripts::Utils {

// The floating remark text, on its template: PlayFeedback shows the text and follows the
// target for `followDuration` seconds of real time (see FollowForRealTime); the follow ends
// for good when the text's object is deactivated or destroyed. The template's own animation
// calls OnComplete at its end, which destroys the text's object.
class TextFeedback : public engine::Behaviour {
 public:
  void PlayFeedback(const std::string& text, float followDuration, engine::Transform* target, engine::Vector3 offset);
  void OnComplete();

  engine::WorldText* text() const { return _text.get(); }
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Handle<engine::WorldText> _text;
  float _startTime = 0;
};

}  // namespace ov_thudder::Scripts::Utils
