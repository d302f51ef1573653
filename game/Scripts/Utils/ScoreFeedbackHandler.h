#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace ov_thudder::Scripts::Utils {

// Shows the points of each scoring hit as a floating number beside the flying body.
// PlayFeedback(value) makes a copy of the score text template at the target's world position
// plus `_offset` (no rotation, no parent) and starts it: it follows the target for
// `_followDuration` seconds of real time. Several texts may be alive at once. A missing
// target or template, or a template without a RichTextFeedback on its root, is logged as an
// error and shows nothing.
class ScoreFeedbackHandler : public engine::Behaviour {
 public:
  void PlayFeedback(int32_t value);
  const engine::TemplateRef& scoreFeedbackTemplate() const { return _scoreFeedbackTemplate; }
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Handle<engine::Transform> _target;
  engine::Vector3 _offset;
  engine::TemplateRef _scoreFeedbackTemplate;
  float _followDuration = 0;
};

}  // namespace ov_thudder::Scripts::Utils
