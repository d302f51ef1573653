#include "game/Scripts/Utils/TextFeedback.h"

#include "engine/animation/AnimationEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/routines/Scheduler.h"
#include "engine/ui/WorldText.h"
#include "game/Scripts/Utils/FeedbackFollow.h"

namespace ov_thudder::Scripts::Utils {

void TextFeedback::PlayFeedback(const std::string& text, float followDuration, engine::Transform* target,
                                engine::Vector3 offset) {
  if (engine::WorldText* t = _text.get()) t->setText(text);
  _startTime = static_cast<float>(engine::Time::realtimeSinceStartup());
  engine::StartRoutine(this, FollowForRealTime(transform(), target, offset, _startTime, followDuration));
}

void TextFeedback::OnComplete() { engine::Object::Destroy(gameObject()); }

void TextFeedback::VisitFields(engine::FieldVisitor& v) { v.Field("_text", _text); }

}  // namespace ov_thudder::Scripts::Utils

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::Utils::TextFeedback)
ENGINE_REGISTER_ANIMATION_EVENT(ov_thudder::Scripts::Utils::TextFeedback, OnComplete)
