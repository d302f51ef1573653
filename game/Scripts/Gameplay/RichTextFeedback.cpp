#include "game/Scripts/Gameplay/RichTextFeedback.h"

#include "engine/animation/AnimationEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/routines/Scheduler.h"
#include "engine/ui/WorldText.h"
#include "game/Scripts/Utils/FeedbackFollow.h"
#include "game/Systems/Utility/NumberFormat.h"

namespace ov_thudder::Scripts::Gameplay {

void RichTextFeedback::PlayFeedback(float score, float followDuration, engine::Transform* target,
                                    engine::Vector3 offset) {
  if (engine::WorldText* t = _text.get()) t->setText(Orvane::Systems::Utility::NumberFormat::Format(score, ""));
  _startTime = static_cast<float>(engine::Time::realtimeSinceStartup());
  engine::StartRoutine(this, Utils::FollowForRealTime(transform(), target, offset, _startTime, followDuration));
}

void RichTextFeedback::OnComplete() { engine::Object::Destroy(gameObject()); }

void RichTextFeedback::VisitFields(engine::FieldVisitor& v) { v.Field("_text", _text); }

}  // namespace ov_thudder::Scripts::Gameplay

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::Gameplay::RichTextFeedback)
ENGINE_REGISTER_ANIMATION_EVENT(ov_thudder::Scripts::Gameplay::RichTextFeedback, OnComplete)
