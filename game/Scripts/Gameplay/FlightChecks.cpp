// Content checks of the flight: what loads without a fault but leaves a body that cannot fly
// or a level that cannot be measured.
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ContentChecks.h"
#include "engine/physics/Rigidbody.h"
#include "game/Scripts/Gameplay/PlayerImpactReceiver.h"
#include "game/Scripts/Gameplay/PlayerKickReceiver.h"
#include "game/Scripts/Utils/DistanceChecker.h"

// The three conditions are tested independently, so one receiver can report several faults in a
// single run.
ENGINE_REGISTER_TYPE_CHECK(PlayerKickReceiver, [](PlayerKickReceiver& r, engine::ContentCheckContext& ctx) {
  if (r.GetComponentsInChildren<engine::Rigidbody>(true).empty())
    ctx.Fault(&r, "the body has no rigid body on its object or below it: add the root's Rigidbody");
  if (!r._powerUpgradeReference) ctx.Fault(&r, "_powerUpgradeReference is not set: the kick would have no power");
  // The negated comparison also catches NaN, for which `_drag >= 0` is false; a plain `_drag < 0`
  // would let it through. A drag of 0 is accepted.
  if (!(r._drag >= 0)) ctx.Fault(&r, "_drag is " + std::to_string(r._drag) + ": a drag must not be negative");
})

ENGINE_REGISTER_TYPE_CHECK(PlayerImpactReceiver, [](PlayerImpactReceiver& r, engine::ContentCheckContext& ctx) {
  if (!r._onHit) ctx.Fault(&r, "_onHit is not set: the body would never react to a hit");
})

ENGINE_REGISTER_TYPE_CHECK(ov_thudder::Scripts::Utils::DistanceChecker,
                           [](ov_thudder::Scripts::Utils::DistanceChecker& d, engine::ContentCheckContext& ctx) {
                             // Ends the check early, because the length test further down reads
                             // both points and would have nothing to measure.
                             if (!d._startPoint || !d._endPoint || !d._player) {
                               ctx.Fault(&d, "_startPoint, _endPoint and _player must all be set");
                               return;
                             }
                             // Zero, negative and NaN multipliers all land here. The length is
                             // measured only in the else branch, since a bad multiplier could make
                             // a good pair of points look like a level without length; at most one
                             // of the two faults is therefore reported.
                             if (!(d._distanceMultiplier > 0))
                               ctx.Fault(&d, "_distanceMultiplier is " + std::to_string(d._distanceMultiplier) +
                                                 ": it must be positive");
                             else if (!(ov_thudder::Scripts::Utils::DistanceChecker::LevelLength(
                                            d._startPoint.get(), d._endPoint.get(), d._distanceMultiplier) > 0))
                               ctx.Fault(&d, "_startPoint and _endPoint are at the same x: the level has no length");
                           })
