#include "game/Scripts/Utils/ScoreFeedbackHandler.h"

#include "engine/core/GameObject.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/WorldText.h"
#include "game/Scripts/Gameplay/RichTextFeedback.h"
#include "game/Scripts/Utils/TemplateSpawn.h"
#include "game/Systems/Core/Log.h"

namespace ov_thudder::Scripts::Utils {

using Gameplay::RichTextFeedback;
using Orvane::Systems::Utility::Log;

void ScoreFeedbackHandler::PlayFeedback(int32_t value) {
  engine::Transform* target = _target.get();
  if (!target) {
    Log::Error("ScoreFeedbackHandler on '" + gameObject()->name() + "': _target is not set");
    return;
  }
  auto* text = SpawnTemplateWith<RichTextFeedback>(_scoreFeedbackTemplate, target->position() + _offset,
                                                   engine::Quaternion::identity(), nullptr, this,
                                                   "ScoreFeedbackHandler", "_scoreFeedbackTemplate");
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
      ov_thudder::Scripts::Utils::CheckTemplateField<ov_thudder::Scripts::Gameplay::RichTextFeedback>(
          h, h.scoreFeedbackTemplate(), "_scoreFeedbackTemplate", ctx);
    })
