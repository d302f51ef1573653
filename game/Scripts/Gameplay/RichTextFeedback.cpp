/*
 * Formats the points of a hit as text and hands it, with the duration, target and offset
 * unchanged, to the inherited Show. The registrations at the end cover the type and its OnComplete
 * animation event.
 */
#include "game/Scripts/Gameplay/RichTextFeedback.h"

#include "engine/animation/AnimationEvent.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Utility/NumberFormat.h"

namespace ov_thudder::Scripts::Gameplay {

void RichTextFeedback::PlayFeedback(float score, float followDuration, engine::Transform* target,
                                    engine::Vector3 offset) {
  Show(Orvane::Systems::Utility::NumberFormat::Format(score, ""), followDuration, target, offset);
}

}  // namespace ov_thudder::Scripts::Gameplay

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::Gameplay::RichTextFeedback)
ENGINE_REGISTER_ANIMATION_EVENT(ov_thudder::Scripts::Gameplay::RichTextFeedback, OnComplete)
