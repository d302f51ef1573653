/*
 * Sets a floating text, starts the routine that keeps it beside its target, and removes the object
 * when OnComplete is called.
 */
#include "game/Scripts/Utils/FloatingFeedback.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/routines/Scheduler.h"
#include "engine/ui/WorldText.h"
#include "game/Scripts/Utils/FeedbackFollow.h"

namespace ov_thudder::Scripts::Utils {

void FloatingFeedback::Show(const std::string& text, float followDuration, engine::Transform* target,
                            engine::Vector3 offset) {
  if (engine::WorldText* t = _text.get()) t->setText(text);
  // Taken before the routine starts, so the follow time counts from this call and not from the
  // routine's first step.
  _startTime = static_cast<float>(engine::Time::realtimeSinceStartup());
  engine::StartRoutine(this, FollowForRealTime(transform(), target, offset, _startTime, followDuration));
}

// Destroys the whole game object, not just this component.
void FloatingFeedback::OnComplete() { engine::Object::Destroy(gameObject()); }

void FloatingFeedback::VisitFields(engine::FieldVisitor& v) { v.Field("_text", _text); }

}  // namespace ov_thudder::Scripts::Utils
