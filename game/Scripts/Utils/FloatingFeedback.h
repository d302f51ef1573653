#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/ui/WorldText.h"
#include "game/Scripts/Utils/TemplateSpawn.h"

namespace ov_thudder::Scripts::Utils {

// What the floating feedback texts share, on their template: Show writes the text and
// follows the target for `followDuration` seconds of real time (see FollowForRealTime); the
// follow ends for good when the text's object is deactivated or destroyed. The template's own
// animation calls OnComplete at its end, which destroys the text's object. The derived types
// only decide what the text says.
class FloatingFeedback : public engine::Behaviour {
 public:
  void OnComplete();

  engine::WorldText* text() const { return _text.get(); }
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Show(const std::string& text, float followDuration, engine::Transform* target, engine::Vector3 offset);

 private:
  engine::Handle<engine::WorldText> _text;
  float _startTime = 0;
};

// The copy of a feedback text template that a handler shows beside its target: placed at the
// target's world position plus `offset`, with no rotation and no parent. A missing target, or
// a template that cannot give a Feedback (see SpawnTemplateWith), is logged as an error naming
// the owner and gives null.
template <class Feedback>
Feedback* SpawnFeedbackBeside(engine::Transform* target, engine::Vector3 offset, const engine::TemplateRef& ref,
                              const engine::Component* owner, std::string_view ownerType, std::string_view field) {
  if (!target) {
    template_spawn_detail::ReportSpawnFault(owner, ownerType, "_target", "is not set");
    return nullptr;
  }
  return SpawnTemplateWith<Feedback>(ref, target->position() + offset, engine::Quaternion::identity(), nullptr, owner,
                                     ownerType, field);
}

}  // namespace ov_thudder::Scripts::Utils
