/*
 * Builds and logs the one message format shared by the spawn templates, such as
 * "ScoreFeedbackHandler on 'Body': _scoreFeedbackTemplate is not set".
 */
#include "game/Scripts/Utils/TemplateSpawn.h"

#include "game/Systems/Core/Log.h"

namespace ov_thudder::Scripts::Utils::template_spawn_detail {

void ReportSpawnFault(const engine::Component* owner, std::string_view ownerType, std::string_view field,
                      const std::string& problem) {
  // An owner that is null or has no game object is shown as "?".
  std::string where = owner && owner->gameObject() ? owner->gameObject()->name() : std::string("?");
  Orvane::Systems::Utility::Log::Error(std::string(ownerType) + " on '" + where + "': " + std::string(field) + " " +
                                       problem);
}

}  // namespace ov_thudder::Scripts::Utils::template_spawn_detail
