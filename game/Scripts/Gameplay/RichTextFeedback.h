#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/ui/WorldText.h"

namespace engine {
class Transform;
class WorldText;
}  // namespace engine

namespace ov_thudder::Scripts::Gameplay {

// The floating score text of one scoring hit, on its template. PlayFeedback writes the points
// as a plain decimal number (whole numbers without separator or decimal point), then follows
// the target for `followDuration` seconds of real time (see FollowForRealTime); the follow
// ends for good when the text's object is deactivated or destroyed. The template's own
// animation calls OnComplete at its end, which destroys the text's object.
class RichTextFeedback : public engine::Behaviour {
 public:
  void PlayFeedback(float score, float followDuration, engine::Transform* target, engine::Vector3 offset);
  void OnComplete();

  engine::WorldText* text() const { return _text.get(); }
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Handle<engine::WorldText> _text;
  float _startTime = 0;
};

}  // namespace ov_thudder::Scripts::Gameplay
