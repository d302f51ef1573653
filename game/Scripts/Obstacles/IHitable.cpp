/*
 * Supplies the default hit reaction, which passes the callback list to the shared Fire helper.
 */
#include "game/Scripts/Obstacles/IHitable.h"

#include "game/Systems/Core/ActionExtensions.h"

namespace ov_thudder::Scripts::Obstacles {

void IHitable::OnHit() { Orvane::Systems::Utility::ActionExtensions::Fire(onHit); }

}  // namespace ov_thudder::Scripts::Obstacles
