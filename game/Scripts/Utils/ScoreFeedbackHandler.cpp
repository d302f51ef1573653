/*
 * Turns a score value into a floating text by spawning a template copy and starting it. No copy is
 * kept here, so each call is independent of texts already on screen.
 */
#include "game/Scripts/Utils/ScoreFeedbackHandler.h"

#include "engine/core/GameObject.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Scripts/Gameplay/RichTextFeedback.h"
#include "game/Scripts/Utils/FloatingFeedback.h"
#include "game/Scripts/Utils/TemplateSpawn.h"

namespace ov_thudder::Scripts::Utils {

using Gameplay::RichTextFeedback;

void ScoreFeedbackHandler::PlayFeedback(int32_t value) {
  engine::Transform* target = _target.get();
  // The spawn helper tests the target for null and logs any fault itself, so a null result needs
  // no further report.
  auto* text = SpawnFeedbackBeside<RichTextFeedback>(target, _offset, _scoreFeedbackTemplate, this,
                                                     "ScoreFeedbackHandler", "_scoreFeedbackTemplate");
  // Gets the same target and offset as the spawn, so placement and follow agree.
  if (text) text->PlayFeedback(static_cast<float>(value), _followDuration, target, _offset);
}

void ScoreFeedbackHandler::VisitFields(engine::FieldVisitor& v) {
  v.Field("_target", _target);
  v.Field("_offset", _offset);
  v.Field("_scoreFeedbackTemplate", _scoreFeedbackTemplate);
  v.Field("_followDuration", _followDuration);
}

}  // namespace ov_thudder::Scripts::Utils

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::Utils::ScoreFeedbackHandler)
ENGINE_REGISTER_TYPE_CHECK(
    ov_thudder::Scripts::Utils::ScoreFeedbackHandler,
    [](ov_thudder::Scripts::Utils::ScoreFeedbackHandler& h, engine::ContentCheckContext& ctx) {
      // Covers the template field only; an empty _target is logged when a score is played.
      ov_thudder::Scripts::Utils::CheckTemplateField<ov_thudder::Scripts::Gameplay::RichTextFeedback>(
          h, h.scoreFeedbackTemplate(), "_scoreFeedbackTemplate", ctx);
    })
